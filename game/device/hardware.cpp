/*
 * Sets the window brightness and remembers the value last asked for. Other platforms get a direct
 * engine call, while Android gets a task for the activity's UI thread that reads the shared
 * brightness_ when it runs. What is stored is the raw request; the lower bound is applied only on
 * the way to the screen.
 */
#include "game/device/hardware.h"

#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"

namespace game {

namespace {

constexpr float kLowest = 0.1f;

// Raises only zero and below: 0 becomes 0.1, but 0.05 passes unchanged.
float Applied(float value) {
    return value <= 0 ? kLowest : value;
}

}  // namespace

float Hardware::ScreenBrightness() {
    return engine::Screen::Brightness();
}

void Hardware::SetScreenBrightness(float value) {
    if (engine::Application::Platform() != engine::RuntimePlatform::Android) {
        brightness_ = value;
        engine::Screen::SetBrightness(Applied(value));
        return;
    }
    engine::AndroidJavaClass player(engine::AndroidBridge::kPlayerClass);
    engine::AndroidJavaObject activity =
        player.GetStatic<engine::AndroidJavaObject>("currentActivity");
    // Stored before the task is handed over, because the task reads it.
    brightness_ = value;
    // Captures nothing and fetches its own handles, so it does not depend on this call's locals,
    // which may be gone by then.
    activity.Call("runOnUiThread", engine::AndroidJavaRunnable([] {
                      engine::AndroidJavaClass uiPlayer(engine::AndroidBridge::kPlayerClass);
                      engine::AndroidJavaObject uiActivity =
                          uiPlayer.GetStatic<engine::AndroidJavaObject>("currentActivity");
                      engine::AndroidJavaObject window =
                          uiActivity.Call<engine::AndroidJavaObject>("getWindow");
                      engine::AndroidJavaObject attributes =
                          window.Call<engine::AndroidJavaObject>("getAttributes");
                      attributes.Set("screenBrightness", Applied(brightness_));
                      // The changed attributes take effect only once they are set back on the
                      // window.
                      window.Call("setAttributes", attributes);
                  }));
}

}  // namespace game
