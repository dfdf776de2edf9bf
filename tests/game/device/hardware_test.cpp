/*
 * Checks how a requested screen brightness reaches the device. On Android the request is stored at
 * once, but the window changes only when a posted UI thread task runs, and that task raises low
 * values to 0.1. On desktop the value takes effect immediately and the bridge is not used. Handle
 * counts confirm that tasks release what they open, even when they fail midway.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"

using engine::AndroidBridge;
using game::Hardware;

namespace {

using HardwareTest = devicetest::DeviceFixture;

TEST_F(HardwareTest, AndroidAppliesOnTheUiThreadWithAFloor) {
    struct Case {
        float asked, applied;
    };
    for (Case c : {Case{0.7f, 0.7f}, Case{0.0f, 0.1f}, Case{-1.0f, 0.1f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.asked);
        // Carried over from the previous case: asking for 0.0 starts at 0.7, stays there until the
        // step, then becomes 0.1.
        const float before = AndroidBridge::WindowScreenBrightness();
        Hardware::SetScreenBrightness(c.asked);
        // The getter returns the request as given, even -1.0; the floor shows only in the applied
        // value.
        EXPECT_EQ(Hardware::Brightness(), c.asked);
        // Nothing changes until the UI thread runs the task.
        EXPECT_EQ(AndroidBridge::WindowScreenBrightness(), before);
        EXPECT_EQ(AndroidBridge::PendingUiThreadTasks(), 1);
        Step();
        EXPECT_EQ(AndroidBridge::PendingUiThreadTasks(), 0);
        EXPECT_FLOAT_EQ(AndroidBridge::WindowScreenBrightness(), c.applied);
        EXPECT_FLOAT_EQ(Hardware::ScreenBrightness(), c.applied);
        EXPECT_EQ(AndroidBridge::LiveHandleCount(), 0);
    }
}

TEST_F(HardwareTest, TheTaskGoesThroughTheWindowAttributes) {
    Hardware::SetScreenBrightness(0.4f);
    AndroidBridge::RunUiThreadTasks();
    const std::string player(AndroidBridge::kPlayerClass);
    // The first two calls come from the setter, the rest from the task. The task fetches the
    // activity again instead of keeping the setter's handle alive until it runs.
    std::vector<std::string> expected{
        player + ".get:currentActivity()",
        "android.app.Activity.runOnUiThread(<Runnable>)",
        player + ".get:currentActivity()",
        "android.app.Activity.getWindow()",
        "android.view.Window.getAttributes()",
        "android.view.WindowManager$LayoutParams.set:screenBrightness(0.4)",
        "android.view.Window.setAttributes(<android.view.WindowManager$LayoutParams>)",
    };
    EXPECT_EQ(AndroidBridge::CallTexts(), expected);
}

TEST_F(HardwareTest, TasksPostedBeforeTheUiThreadRunsApplyTheLatestValue) {
    Hardware::SetScreenBrightness(0.3f);
    Hardware::SetScreenBrightness(0.8f);
    // Posts are not merged, so both tasks run, and the window still ends at the later request.
    EXPECT_EQ(AndroidBridge::RunUiThreadTasks(), 2);
    EXPECT_FLOAT_EQ(AndroidBridge::WindowScreenBrightness(), 0.8f);
}

TEST_F(HardwareTest, AFailingTaskReleasesItsHandles) {
    Hardware::SetScreenBrightness(0.6f);
    // Fails after the activity and window handles are open but before the brightness is written,
    // so both must be released on the way out.
    AndroidBridge::FailMethod("getAttributes");
    EXPECT_THROW(AndroidBridge::RunUiThreadTasks(), engine::AndroidJavaException);
    EXPECT_EQ(AndroidBridge::LiveHandleCount(), 0);
    // Still the value of a window that has had no brightness set.
    EXPECT_FLOAT_EQ(AndroidBridge::WindowScreenBrightness(), -1.0f);
}

TEST_F(HardwareTest, DesktopRemembersItWithoutTheBridge) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Desktop);
    // Before the first request the two getters differ: 0.5 is the stored request, 1.0 the
    // brightness in effect.
    EXPECT_EQ(Hardware::Brightness(), 0.5f);
    EXPECT_EQ(Hardware::ScreenBrightness(), 1.0f);
    Hardware::SetScreenBrightness(0.0f);
    EXPECT_EQ(Hardware::Brightness(), 0.0f);
    EXPECT_FLOAT_EQ(Hardware::ScreenBrightness(), 0.1f);
    Hardware::SetScreenBrightness(0.7f);
    EXPECT_FLOAT_EQ(Hardware::ScreenBrightness(), 0.7f);
    EXPECT_TRUE(AndroidBridge::Calls().empty());
}

}  // namespace
