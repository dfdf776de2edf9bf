/*
 * Checks the bridge that stands in for Java calls, through objects a test can inspect. A class
 * handle gives the current activity, whose calls return further handles. The calls made are
 * recorded with their arguments and the open handles are counted, so both can be compared with
 * exact values. Later tests post tasks to the UI thread queue, which is drained either by a frame
 * step or directly by RunUiThreadTasks. The fixture resets the bridge before each test, so counts
 * and records start from nothing.
 */
#include <gtest/gtest.h>

#include "device_fixture.h"

using engine::AndroidBridge;
using engine::AndroidJavaClass;
using engine::AndroidJavaException;
using engine::AndroidJavaObject;

namespace {

using BridgeTest = devicetest::DeviceFixture;

TEST_F(BridgeTest, CallsAreRecordedWithTheirTypedArguments) {
    {
        AndroidJavaClass player(AndroidBridge::kPlayerClass);
        auto activity = player.GetStatic<AndroidJavaObject>("currentActivity");
        EXPECT_EQ(activity.ClassName(), "android.app.Activity");
        auto vibrator = activity.Call<AndroidJavaObject>("getSystemService", "vibrator");
        EXPECT_EQ(vibrator.ClassName(), "android.os.Vibrator");
        vibrator.Call("vibrate", std::int64_t{30});
        EXPECT_TRUE(activity.Call<AndroidJavaObject>("getSystemService", "camera").IsNull());
        // The three are player, activity and vibrator; the null result for "camera" holds no
        // handle.
        EXPECT_EQ(AndroidBridge::LiveHandleCount(), 3);
    }
    // Leaving the inner block destroyed the wrappers, and that alone must release their handles.
    EXPECT_EQ(AndroidBridge::LiveHandleCount(), 0);
    std::vector<std::string> expected{
        std::string(AndroidBridge::kPlayerClass) + ".get:currentActivity()",
        "android.app.Activity.getSystemService(\"vibrator\")",
        "android.os.Vibrator.vibrate(30)",
        "android.app.Activity.getSystemService(\"camera\")",
    };
    EXPECT_EQ(AndroidBridge::CallTexts(), expected);
    // The text "30" would look the same for a 32-bit argument, so the stored type is checked too.
    // Index 2 is the vibrate call.
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(AndroidBridge::Calls()[2].args[0]));
}

TEST_F(BridgeTest, WrongSignaturesUnknownNamesAndInjectedFailuresThrow) {
    AndroidJavaClass player(AndroidBridge::kPlayerClass);
    auto activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    auto vibrator = activity.Call<AndroidJavaObject>("getSystemService", "vibrator");
    // vibrate takes a long: a 32-bit argument names another method.
    EXPECT_THROW(vibrator.Call("vibrate", 30), AndroidJavaException);
    EXPECT_THROW(activity.Call("finishAffinity"), AndroidJavaException);
    EXPECT_THROW(player.GetStatic<AndroidJavaObject>("currentContext"), AndroidJavaException);
    EXPECT_THROW(AndroidJavaClass("android.os.Build"), AndroidJavaException);
    EXPECT_THROW(AndroidJavaObject().Call("getWindow"), AndroidJavaException);

    // Arms a single failure by method name; the handle itself stays usable afterwards.
    AndroidBridge::FailMethod("vibrate");
    EXPECT_THROW(vibrator.Call("vibrate", std::int64_t{30}), AndroidJavaException);
    EXPECT_NO_THROW(vibrator.Call("vibrate", std::int64_t{30}));  // only the next one failed

    auto attributes =
        activity.Call<AndroidJavaObject>("getWindow").Call<AndroidJavaObject>("getAttributes");
    EXPECT_THROW(attributes.Set("screenBrightness", 0.5), AndroidJavaException);  // a double
    // Player, activity, vibrator and attributes remain. The window was a temporary released at the
    // end of its statement, and the calls that threw left nothing behind.
    EXPECT_EQ(AndroidBridge::LiveHandleCount(), 4);
}

TEST_F(BridgeTest, UiThreadTasksRunAtTheEndOfTheFrameInOrder) {
    std::vector<int> ran;
    AndroidBridge::PostToUiThread([&] {
        ran.push_back(1);
        AndroidBridge::PostToUiThread([&] { ran.push_back(3); });
    });
    AndroidBridge::PostToUiThread([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(AndroidBridge::PendingUiThreadTasks(), 2);
    Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));  // posted by a task: the next drain
    // Only the nested task is left, since the frame's drain stopped at the tasks queued when it
    // began. A task that reposts itself therefore cannot keep one drain going forever.
    EXPECT_EQ(AndroidBridge::RunUiThreadTasks(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(BridgeTest, AFailingUiTaskKeepsTheOnesBehindIt) {
    int ran = 0;
    AndroidBridge::PostToUiThread([] { throw AndroidJavaException("boom"); });
    AndroidBridge::PostToUiThread([&] { ++ran; });
    EXPECT_THROW(AndroidBridge::RunUiThreadTasks(), AndroidJavaException);
    // The throwing task has left the queue, taking the count from 2 to 1; were it kept, the next
    // drain would throw again and never reach the second task.
    EXPECT_EQ(AndroidBridge::PendingUiThreadTasks(), 1);
    EXPECT_EQ(AndroidBridge::RunUiThreadTasks(), 1);
    EXPECT_EQ(ran, 1);
}

TEST_F(BridgeTest, TasksBehindAFailureRunInTheNextFrameWithoutANewPost) {
    int ran = 0;
    AndroidBridge::PostToUiThread([] { throw AndroidJavaException("boom"); });
    AndroidBridge::PostToUiThread([&] { ++ran; });
    // The task's exception travels out through the engine's frame, so the second task has not run
    // yet.
    EXPECT_THROW(Step(), AndroidJavaException);
    EXPECT_EQ(ran, 0);
    Step();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(AndroidBridge::PendingUiThreadTasks(), 0);
}

}  // namespace
