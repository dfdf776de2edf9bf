/*
 * Takes a vibration request through three stages: Play checks the mute flag, Play1 lets one
 * request per frame through, and Play_ talks to the platform. Mute belongs to each component, but
 * the frame guard is static and shared by all of them.
 */
#include "game/device/vibrate.h"

#include "engine/core/time.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/application.h"
#include "game/util/reflect_property.h"

namespace game {
void Vibrate::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    ReflectProperty(r, "mute", mute_);
}

void Vibrate::Play(VibrateType type, bool ignoreMute) {
    // Returns before the guard, so a muted request does not use up the frame for another
    // component.
    if (!ignoreMute && mute_.Value()) return;
    Play1(type);
}

void Vibrate::Play1(VibrateType type) {
    // None must not use up the frame's one vibration.
    if (type == VibrateType::None) return;
    const std::int64_t frame = engine::Time::FrameCount();
    if (PlayLastFrame_ == frame) return;
    // Recorded before the platform call, so an attempt that fails still counts for this frame.
    PlayLastFrame_ = frame;
    Play_(type);
}

void Vibrate::Play_(VibrateType type) {
    if (engine::Application::Platform() != engine::RuntimePlatform::Android) return;
    if (type == VibrateType::Heavy) {
        engine::AndroidBridge::StandardVibrate();
        return;
    }
    // Play1 has turned None away and Heavy has returned above, so the 45 is for Medium.
    const std::int64_t milliseconds = type == VibrateType::Weak ? 30 : 45;
    // The handles release themselves on the way out, exceptions included.
    engine::AndroidJavaClass player(engine::AndroidBridge::kPlayerClass);
    engine::AndroidJavaObject activity =
        player.GetStatic<engine::AndroidJavaObject>("currentActivity");
    engine::AndroidJavaObject vibrator =
        activity.Call<engine::AndroidJavaObject>("getSystemService", "vibrator");
    vibrator.Call("vibrate", milliseconds);
}

}  // namespace game
