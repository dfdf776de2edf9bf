// A scene file wires the device services, the layout helpers and the setters together by their
// field names; the frame loop then drives them as the game would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_system.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/image.h"
#include "game/binding/setter_base_static.h"
#include "game/binding/setter_vibrate.h"
#include "game/device/android_back_button.h"
#include "game/ui/safe_area_script.h"
#include "setter_fixture.h"

namespace {

using namespace settertest;

class SceneFileTest : public SetterFixture {
  protected:
    void SetUp() override {
        SetterFixture::SetUp();
        // The static input state is cleared both before the input system is made and after it is
        // gone, so no key carries over between tests.
        Input::ResetForTests();
        input = std::make_unique<InputSystem>(engine);
        inject = std::make_unique<InputInjector>(input.get());
        // A notch band of 120 pixels at the top, a home bar of 60 at the bottom.
        Screen::SetSafeArea(Rect(0, 60, 1080, 1740));
        SceneLoader loader(assets);
        loader.Load(scene, "scene/header.json");
    }
    void TearDown() override {
        // The injector holds a plain pointer to the input system, so it goes first.
        inject.reset();
        input.reset();
        Input::ResetForTests();
        SetterFixture::TearDown();
    }
    Node* Find(const std::string& path) const {
        // A wrong path is reported by name, and the null is still returned to the caller.
        Node* node = scene.Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    // Other calls may be recorded on the bridge, so only the vibrations are kept, as text such as
    // vibrate(45).
    std::vector<std::string> Vibrations() const {
        std::vector<std::string> out;
        for (const auto& call : AndroidBridge::Calls())
            if (call.method == "vibrate") out.push_back(call.ToString());
        return out;
    }

    AssetDatabase assets{QUORREL_TEST_DATA "/assets"};
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<InputInjector> inject;
};

TEST_F(SceneFileTest, TheHeaderSitsInTheSafeAreaWithItsBackgroundReachingTheTop) {
    Node* header = Find("Screen/Safe/Header");
    EXPECT_FALSE(header->ActiveSelf());
    // The header is saved inactive, and the first frame switches it on.
    Step();
    EXPECT_TRUE(header->ActiveSelf());

    auto* safe = Find("Screen/Safe")->GetComponent<game::SafeAreaScript>();
    // The safe area runs from 60 to 60 + 1740 = 1800, which leaves 120 of the 1920 pixels above
    // it.
    EXPECT_NEAR(safe->MarginTop(), 120, 0.01f);
    EXPECT_NEAR(safe->MarginBottom(), 60, 0.01f);
    // Corner 0 is the bottom left and corner 2 the top right. The background starts at the safe
    // area's bottom, 60, but passes its top at 1800 to reach the screen edge.
    const auto corners = Find("Screen/Safe/Background")->GetRectTransform()->GetWorldCorners();
    ExpectNear(corners[0], {0, 60, 0});  // the bottom side was left alone
    ExpectNear(corners[2], {1080, 1920, 0});
}

TEST_F(SceneFileTest, TheBackKeySoundsOnItsPressAndStaysSilentOnItsRelease) {
    Step();
    auto* back = Find("Screen/Safe/Header")->GetComponent<game::AndroidBackButton>();
    std::vector<std::string> events;
    back->OnDown().Subscribe([&] { events.push_back("down"); });
    back->OnTap().Subscribe([&] { events.push_back("tap"); });

    // Press and release fall in separate frames, so each is seen on its own: the first raises
    // down, the second tap.
    inject->KeyDown(KeyCode::Escape);
    Step();
    inject->KeyUp(KeyCode::Escape);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "tap"}));
    // A single clip after both frames means the release played nothing.
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"open"});
    EXPECT_NEAR(sounds->Plays().at(0).volume, 0.5f, 1e-6f);
}

TEST_F(SceneFileTest, TheMenuButtonsSettersVibrateSwitchAndTweenTheMuteHoldsForTheBadge) {
    Step();
    Node* menu = Find("Screen/Safe/Header/Menu");
    std::vector<Ref<game::SetterBase>> setters;
    for (auto* setter : menu->GetComponents<game::SetterBase>()) setters.emplace_back(setter);
    ASSERT_EQ(setters.size(), 3u);

    // One call runs all three setters at index 1: the vibration and the switch act at once, while
    // the scale is a tween.
    game::SetterBaseStatic::Set(setters, 1);
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"vibrate(45)"});  // muted, but ignored
    EXPECT_FALSE(Find("Screen/Safe/Header/Menu/Closed")->ActiveSelf());
    EXPECT_TRUE(Find("Screen/Safe/Header/Menu/Open")->ActiveSelf());
    // The scale is read only after enough frames for the tween to have ended.
    Steps(31);
    ExpectNear(menu->GetTransform().LocalScale(), {1.5f, 1.5f, 1});

    Step();
    Find("Screen/Safe/Header/Badge")->GetComponent<game::SetterVibrate>()->Set(0);
    // The count is still the one from the menu, because the badge's setter obeys the mute.
    EXPECT_EQ(Vibrations().size(), 1u);
}

TEST_F(SceneFileTest, TheGradientTintsTheBarFromRedToBlue) {
    Step();
    auto* bar = Find("Screen/Bar")->GetComponent<UiImage>();
    // The mesh is rebuilt here so that the vertices read below carry the gradient.
    bar->UpdateMesh();
    int left = 0, right = 0;
    // Only the vertices exactly on the left and right edges are checked; those in between hold
    // mixed colours.
    for (const UiVertex& v : bar->Vertices()) {
        if (v.position.x == -100) ++left, ExpectNear(v.color, Color(1, 0, 0, 1));
        if (v.position.x == 100) ++right, ExpectNear(v.color, Color(0, 0, 1, 1));
    }
    // Without these counts the test would pass even if no vertex lay on an edge.
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

}  // namespace
