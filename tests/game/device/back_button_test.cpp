/*
 * Drives the back button component with injected Escape keys and checks the three streams it
 * publishes and the sounds it asks for. A press spans two frames: down in the first, up and tap in
 * the second. Sounds go to a recording setter on the same node, so the index and option of each
 * request can be compared. The remaining tests cover a disabled button, a missing or destroyed
 * setter, and loading from scene data.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "engine/scene/scene_loader.h"
#include "game/device/android_back_button.h"

using devicetest::RecordingSetter;
using engine::KeyCode;
using game::AndroidBackButton;

namespace {

class BackButtonTest : public devicetest::DeviceFixture {
  protected:
    void SetUp() override {
        // Must come first: it resets the global state and creates the injector that
        // PressAndRelease uses.
        DeviceFixture::SetUp();
        engine::Node* node = scene.CreateRoot("Back");
        button = node->AddComponent<AndroidBackButton>();
        setter = node->AddComponent<RecordingSetter>();
        button->SetSetterSound(setter);
        button->OnDown().Subscribe([this] { events.push_back("down"); });
        button->OnUp().Subscribe([this] { events.push_back("up"); });
        button->OnTap().Subscribe([this] { events.push_back("tap"); });
        Step();
    }
    // Escape down in one frame, up in the next; `held` is Press() in the frame in between.
    void PressAndRelease(bool* held = nullptr) {
        inject->KeyDown(KeyCode::Escape);
        Step();
        // Read between the two steps, the only point where the key has been seen down but not yet
        // up.
        if (held) *held = AndroidBackButton::Press();
        inject->KeyUp(KeyCode::Escape);
        Step();
    }
    AndroidBackButton* button = nullptr;
    RecordingSetter* setter = nullptr;
    std::vector<std::string> events;
};

TEST_F(BackButtonTest, KeyDownAndUpBecomeStreamsAndSounds) {
    struct Case {
        const char* name;
        bool soundDown, soundUp, force;
        // Expected index and option pairs, in order. Index 0 is the down sound and 1 the up sound;
        // option 0 plays and 1 is silent. "silent down" thus gives {0, 1} and then {1, 0}.
        std::vector<std::pair<int, int>> applied;
    };
    const std::vector<Case> cases{
        {"both sounds", true, true, false, {{0, 0}, {1, 0}}},
        {"silent down", false, true, false, {{0, 1}, {1, 0}}},
        {"silent up", true, false, false, {{0, 0}, {1, 1}}},
        {"setter forced to zero", true, true, true, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one button and one setter, so what the previous case recorded has to go
        // first.
        events.clear();
        setter->applied.clear();
        button->SetSoundDown(c.soundDown);
        button->SetSoundUp(c.soundUp);
        // Forcing replaces the index but not the option, so the up sound arrives as {0, 0} instead
        // of {1, 0}.
        setter->SetForceIndexToZero(c.force);
        bool held = false;
        PressAndRelease(&held);
        EXPECT_TRUE(held);
        EXPECT_FALSE(AndroidBackButton::Press());
        EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "tap"}));
        EXPECT_EQ(setter->applied, c.applied);
    }
}

TEST_F(BackButtonTest, DisabledWatchIgnoresTheKey) {
    button->SetEnable(false);
    PressAndRelease();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(setter->applied.empty());
}

TEST_F(BackButtonTest, WorksWithoutASoundSetter) {
    button->SetSetterSound(nullptr);
    PressAndRelease();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "tap"}));
}

TEST_F(BackButtonTest, ADestroyedSoundSetterIsSkipped) {
    // The button is not told to drop its setter and must notice the loss itself. The fixture's own
    // pointer dangles from here on, which is why only the events are checked.
    engine::Object::Destroy(setter);
    Step();
    PressAndRelease();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "tap"}));
}

TEST_F(BackButtonTest, ReadsItsFieldsFromSceneData) {
    engine::SceneLoader loader;
    auto roots = loader.LoadFromString(scene, R"({"nodes": [{"name": "Header", "components": [
        {"type": "AndroidBackButton", "Enable": false, "SoundDown": false, "SoundUp": false,
         "SetterSound": null}]}]})",
                                       "back.json");
    auto* loaded = roots.at(0)->GetComponent<AndroidBackButton>();
    // Stops the test here if the component was not created, before the pointer is used below.
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->Enable());
    EXPECT_FALSE(loaded->SoundDown());
    EXPECT_FALSE(loaded->SoundUp());
    EXPECT_EQ(loaded->SetterSound(), nullptr);
}

}  // namespace
