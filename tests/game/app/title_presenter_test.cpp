/*
 * Puts a title panel, a header with an Android back button, a yes/no dialog and a reward unit on
 * one canvas and plays the remove-ad flow with taps and the Escape key. The scene starts on Title
 * through its inspector value, so the panel comes up without a screen change being requested. The
 * back button component is shared by the header and the dialog, which is how one key can mean
 * either "no" or "quit".
 */
#include "game/app/title_presenter.h"

#include <gtest/gtest.h>

#include "engine/platform/application.h"
#include "engine/ui/canvas_group.h"
#include "game/ads/ad_reward.h"
#include "tests/support/ads_fixture.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/scene_fixture.h"
#include "tests/support/tap_button.h"

namespace {

using namespace engine;
using game::SceneEnum;

class TitleTest : public engine::testing::SceneTest {
  protected:
    TitleTest() {
        // The quit request is static state, so it is cleared before and after each test: a
        // leftover request would fail the check that the first Escape does not quit.
        Application::ResetForTests();
        Node* canvas = AddCanvas();
        scene = canvas->AddComponent<game::Scene>();
        scene->SetSceneInspector(SceneEnum::Title);
        Node* headerNode = canvas->CreateChild("Header");
        header = headerNode->AddComponent<game::HeaderPresenter>();
        auto* back = headerNode->AddComponent<game::AndroidBackButton>();
        header->SetParts({.scene = scene, .android = back});
        Node* adNode = canvas->CreateChild("Reward");
        reward = adNode->AddComponent<game::AdReward>();
        reward->SetID_Type(game::IdType::TestReward);
        // Switched off before the fixture steps its frames, so the unit stays idle until the
        // dialog asks for an ad.
        reward->SetEnabled(false);

        Node* panel = canvas->CreateChild("Title");
        panel->GetRectTransform()->SetSizeDelta({1080, 1920});
        panel->AddComponent<CanvasGroup>();
        auto* transition = panel->AddComponent<game::CanvasTransition>();
        transition->ShowDuration = transition->HideDuration = 0;
        removeAd = game::testing::AddTapButton(panel, "RemoveAd", {300, 150}, {540, 1500});
        dialog = engine::testing::MakeYesNoDialog(canvas);
        // Gives the dialog the same back button the header uses, so an open dialog can take the
        // key before the title does.
        dialog.dialog->SetBackButton(back);
        panel->SetActive(false);  // shown by the first screen, after its wiring
        title = panel->AddComponent<game::TitlePresenter>();
        title->SetParts({.scene = scene, .header = header, .transition = transition, .removeAd = removeAd,
                         .removeAdDialog = dialog.dialog, .adReward = reward});
        title->Initialize();
        Frame(2);
    }
    ~TitleTest() override { Application::ResetForTests(); }
    void Escape() {
        in.KeyPress(KeyCode::Escape);
        Frame(3);
    }

    engine::testing::FreshAdNetwork network{0.5};
    game::Scene* scene = nullptr;
    game::HeaderPresenter* header = nullptr;
    game::AdReward* reward = nullptr;
    game::ButtonBase* removeAd = nullptr;
    engine::testing::YesNoDialog dialog;
    game::TitlePresenter* title = nullptr;
};

// Covers the whole wait: the tap enables the unit and opens the dialog with yes disabled, and the
// load alone, with no further input, enables yes.
TEST_F(TitleTest, RemoveAdOpensTheDialogWhoseYesWaitsForALoadedAd) {
    ASSERT_EQ(scene->Current(), SceneEnum::Title);
    EXPECT_FALSE(reward->Enabled()) << "nothing loads before it is asked for";
    const Vector3 p = removeAd->GetRectTransform()->Position();
    in.Tap(0, {p.x, p.y});
    Frame(3);
    EXPECT_TRUE(reward->Enabled());
    EXPECT_TRUE(dialog.dialog->IsOpen());
    EXPECT_TRUE(dialog.yes->Disable());
    Wait(0.6);
    EXPECT_FALSE(dialog.yes->Disable()) << "enabled once an advertisement loads";

    // The back key answers the dialog first; only from the bare title does it quit.
    Escape();
    EXPECT_FALSE(dialog.dialog->IsOpen());
    EXPECT_FALSE(Application::QuitRequested());
    Escape();
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
