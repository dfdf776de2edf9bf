/*
 * Polls the Escape key in each update and turns its press and release into a sound request and a
 * stream event. The setter is called before the subject emits, so the sound is requested ahead of
 * any subscriber's reaction.
 */
#include "game/device/android_back_button.h"

#include "engine/input/input.h"

namespace game {
void AndroidBackButton::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("Enable", Enable_);
    r.Field("SoundDown", SoundDown_);
    r.Field("SoundUp", SoundUp_);
    r.Field("SetterSound", SetterSound_);
}

bool AndroidBackButton::Press() {
    // Reads the key directly and so ignores Enable_.
    return engine::Input::GetKey(engine::KeyCode::Escape);
}

void AndroidBackButton::Update() {
    if (!Enable_) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (SetterBase* setter = SetterSound_.Get()) setter->Set(0, SoundDown_ ? 0 : 1, false);
        DownSubject_.OnNext();
    }
    // Not an else branch: a press and release seen in the same update give both events, down
    // first.
    if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) {
        if (SetterBase* setter = SetterSound_.Get()) setter->Set(1, SoundUp_ ? 0 : 1, false);
        UpSubject_.OnNext();
    }
}

}  // namespace game
