/*
 * Builds a settings panel by hand under a canvas and drives it with simulated taps. The fixture
 * wires the presenter's parts, initializes it and only then moves the scene from Result to
 * Setting, so each test starts on the open screen with Result as the place to return to. From
 * there a tap leads through the yes/no dialog to the reward unit, whose ad comes from a fake
 * network after a delay. The tests step frames or wait between actions, because taps and loads
 * take effect over time, and then read the dialog, the unit and the scene.
 */
#include "game/app/setting_presenter.h"

#include <gtest/gtest.h>

#include "engine/platform/ads_sdk.h"
#include "engine/ui/canvas_group.h"
#include "game/ads/ad_reward.h"
#include "game/ads/ad_unit_base.h"
#include "game/app/scene.h"
#include "game/app/screen_frame.h"
#include "game/ui/canvas_transition.h"
#include "rx/subject.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/screen_frame_fakes.h"
#include "tests/support/tap_button.h"

namespace {

using namespace engine;
using game::ButtonBase;
using game::SceneEnum;
namespace ads = engine::ads;

using FakeHeader = game::testing::FakeScreenHeader;

class SettingTest : public engine::testing::SceneTest {
  protected:
    SettingTest() {
        Node* canvas = AddCanvas();
        Node* state = canvas->CreateChild("State");
        scene = state->AddComponent<game::Scene>();
        scene->SetSceneInspector(SceneEnum::Result);
        header = state->AddComponent<FakeHeader>();
        Node* adNode = canvas->CreateChild("Reward");
        // The node stays inactive until the unit has its id type and is disabled, so activating it
        // cannot start a load before a test asks for one.
        adNode->SetActive(false);
        reward = adNode->AddComponent<game::AdReward>();
        reward->SetID_Type(game::IdType::TestReward);
        reward->SetEnabled(false);
        adNode->SetActive(true);

        Node* panel = canvas->CreateChild("Setting");
        panel->GetRectTransform()->SetSizeDelta({1080, 1920});
        panel->AddComponent<CanvasGroup>();
        auto* transition = panel->AddComponent<game::CanvasTransition>();
        // With no fade time a screen change settles within the few frames the tests step.
        transition->ShowDuration = transition->HideDuration = 0;
        removeAd = Button(panel, "RemoveAd", 1200);
        license = Button(panel, "License", 1500);
        licence = canvas->CreateChild("LicenceView");
        licence->SetActive(false);
        dialog = engine::testing::MakeYesNoDialog(canvas);
        setting = panel->AddComponent<game::SettingPresenter>();
        game::SettingPresenter::Parts parts;
        parts.scene = scene;
        parts.header = header;
        parts.licenceView = licence;
        parts.removeAdDialog = dialog.dialog;
        parts.adReward = reward;
        parts.transition = transition;
        parts.removeAd = removeAd;
        parts.license = license;
        setting->SetParts(parts);
        // Hidden before Initialize, so the change to Setting further down has to bring the panel
        // up.
        panel->SetActive(false);
        setting->Initialize();
        Frame();
        // Set, unlike the inspector value above, is a real screen change, so Result is remembered
        // as the screen that closing goes back to.
        scene->Set(SceneEnum::Setting);
        Frame(2);
    }
    ButtonBase* Button(Node* parent, const char* name, float y) {
        return game::testing::AddTapButton(parent, name, {300, 150}, {540, y});
    }
    void Tap(ButtonBase* button) {
        const Vector3 p = button->GetRectTransform()->Position();
        Tap(Vector2{p.x, p.y});
    }
    void Tap(Vector2 at) {
        in.Tap(0, at);
        Frame(3);
    }

    // As a member this exists before the constructor body creates the reward unit. The tests'
    // waits of 0.6 are set against this 0.5, so change them together.
    engine::testing::FreshAdNetwork network{0.5};
    game::Scene* scene = nullptr;
    FakeHeader* header = nullptr;
    game::AdReward* reward = nullptr;
    ButtonBase* removeAd = nullptr;
    ButtonBase* license = nullptr;
    Node* licence = nullptr;
    engine::testing::YesNoDialog dialog;
    game::SettingPresenter* setting = nullptr;
};

// The tap both enables the unit and opens the dialog, with yes blocked until the load arrives.
// Only then does a yes close the dialog and show the ad.
TEST_F(SettingTest, RemoveAdWaitsForALoadedAdThenShowsIt) {
    EXPECT_FALSE(reward->Enabled()) << "nothing loads before it is asked for";
    Tap(removeAd);
    ASSERT_TRUE(dialog.dialog->IsOpen());
    EXPECT_EQ(dialog.message->GetText(), "");
    EXPECT_TRUE(reward->Enabled());
    EXPECT_TRUE(dialog.dialog->YesButtonDisable()) << "no advertisement yet";
    Tap(dialog.yesAt);  // a disabled yes answers nothing
    EXPECT_TRUE(dialog.dialog->IsOpen());
    Wait(0.6);
    ASSERT_TRUE(reward->IsLoaded());
    EXPECT_FALSE(dialog.dialog->YesButtonDisable()) << "loaded while the dialog was open";
    Tap(dialog.yesAt);
    EXPECT_FALSE(dialog.dialog->IsOpen());
    EXPECT_TRUE(reward->Ad()->IsShowing());
    reward->Ad()->Close();
    Frame(2);

    // Leaving the screen stops the unit, so nothing keeps loading elsewhere.
    header->close.OnNext({});
    Frame(2);
    EXPECT_EQ(scene->Current(), SceneEnum::Result) << "back where it was opened";
    EXPECT_FALSE(reward->Enabled());
}

// Answers no while the load is still pending, so the ad arrives after the flow has ended.
TEST_F(SettingTest, DecliningLeavesTheLoadedFlagAloneAndTheLicenceOpens) {
    Tap(removeAd);
    Tap(dialog.noAt);
    EXPECT_FALSE(dialog.dialog->IsOpen());
    Wait(0.6);
    // The flow's subscription ended with the answer: a later dialog is not touched by it.
    dialog.dialog->Show("other", [](bool) {});
    // A subscription left over from the first dialog would see the unit's ad and switch yes back
    // on within the next frame.
    dialog.dialog->SetYesButtonDisable(true);
    Frame();
    EXPECT_TRUE(dialog.dialog->YesButtonDisable());
    // No still answers while yes is disabled, and it clears the dialog away before the next button
    // is tapped.
    Tap(dialog.noAt);

    Tap(license);
    EXPECT_TRUE(licence->ActiveSelf());
}

}  // namespace
