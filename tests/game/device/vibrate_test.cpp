/*
 * Checks which vibration, if any, a Play call produces on the device. Strength picks the route:
 * weak and medium go to the vibrator service with a duration, heavy to the standard device
 * vibration. Mute, the None type and the desktop platform suppress it, and at most one vibration
 * is let through per frame. The tests therefore step the engine whenever they need a new chance to
 * vibrate, and read the results from the bridge's recorded calls.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"

using engine::AndroidBridge;
using game::Vibrate;
using game::VibrateType;

namespace {

class VibrateTest : public devicetest::DeviceFixture {
  protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        vibrate = scene.CreateRoot("Vibrate")->AddComponent<Vibrate>();
        Step();
    }
    // The vibrations the device saw: the vibrator's calls and the standard ones.
    static std::vector<std::string> Vibrations() {
        std::vector<std::string> out;
        // Keeps only the vibrate calls, dropping the lookups of the activity and service that come
        // before them. The class name stays in the text because it tells the two routes apart.
        for (const auto& call : AndroidBridge::Calls())
            if (call.method == "vibrate") out.push_back(call.className + "." + call.ToString());
        return out;
    }
    Vibrate* vibrate = nullptr;
};

TEST_F(VibrateTest, StrengthsMuteAndPlatform) {
    struct Case {
        const char* name;
        engine::RuntimePlatform platform;
        bool mute;
        bool ignoreMute;
        VibrateType type;
        std::vector<std::string> expected;
    };
    const auto android = engine::RuntimePlatform::Android;
    // Weak lasts 30 milliseconds and medium 45; heavy passes no duration.
    const std::vector<Case> cases{
        {"weak", android, false, false, VibrateType::Weak, {"android.os.Vibrator.vibrate(30)"}},
        {"medium", android, false, false, VibrateType::Medium, {"android.os.Vibrator.vibrate(45)"}},
        {"heavy", android, false, false, VibrateType::Heavy, {"engine.Device.vibrate()"}},
        {"none", android, false, false, VibrateType::None, {}},
        {"muted", android, true, false, VibrateType::Weak, {}},
        {"muted, ignored",
         android,
         true,
         true,
         VibrateType::Weak,
         {"android.os.Vibrator.vibrate(30)"}},
        {"desktop", engine::RuntimePlatform::Desktop, false, false, VibrateType::Heavy, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AndroidBridge::ClearCalls();
        engine::Application::SetPlatform(c.platform);
        vibrate->Mute().SetValue(c.mute);
        // Moves to a new frame; otherwise the vibration of the previous case would block this one.
        Step();
        vibrate->Play(c.type, c.ignoreMute);
        EXPECT_EQ(Vibrations(), c.expected);
        EXPECT_EQ(AndroidBridge::LiveHandleCount(), 0);
    }
}

TEST_F(VibrateTest, OnePerFrameTheFirstWins) {
    Step();
    vibrate->Play(VibrateType::None);  // does not use up the frame
    vibrate->Play(VibrateType::Medium);
    vibrate->Play(VibrateType::Weak);
    // The static call shares the frame limit with the component, so it is refused as well.
    Vibrate::Play1(VibrateType::Heavy);
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"android.os.Vibrator.vibrate(45)"});
    EXPECT_EQ(Vibrate::PlayLastFrame(), engine::Time::FrameCount());
    Step();
    vibrate->Play(VibrateType::Weak);
    // The record was not cleared: one vibration from the earlier frame plus this one.
    EXPECT_EQ(Vibrations().size(), 2u);
}

TEST_F(VibrateTest, MutedCallsDoNotUseUpTheFrame) {
    Step();
    vibrate->Mute().SetValue(true);
    vibrate->Play(VibrateType::Weak);
    // Same frame as the muted call, so this one could not vibrate if that call had counted against
    // the limit.
    vibrate->Play(VibrateType::Weak, true);
    EXPECT_EQ(Vibrations().size(), 1u);
}

TEST_F(VibrateTest, ABridgeFailureReachesTheCallerWithHandlesReleased) {
    Step();
    // The two failures hit different depths: here the activity is already open, and in the second
    // round the vibrator is too.
    AndroidBridge::FailMethod("getSystemService");
    EXPECT_THROW(vibrate->Play(VibrateType::Weak), engine::AndroidJavaException);
    EXPECT_EQ(AndroidBridge::LiveHandleCount(), 0);
    // A new frame, so that the second Play gets as far as the bridge whatever the failed one left
    // behind.
    Step();
    AndroidBridge::FailMethod("vibrate");
    EXPECT_THROW(vibrate->Play(VibrateType::Weak), engine::AndroidJavaException);
    EXPECT_EQ(AndroidBridge::LiveHandleCount(), 0);
}

}  // namespace
