#include "game/ui/fps.h"

#include <string>

#include "engine/core/time.h"

namespace game {
void FPS::Start() {
    TextComp_ = GetComponent<engine::Text>();
    start_time_ = engine::Time::GameTime();
}

void FPS::Update() {
    engine::Text* text = TextComp_.Get();
    if (!text) return;
    ++frameCount_;
    const double now = engine::Time::GameTime();
    // Summed frame steps fall a hair short of whole seconds; a microsecond of slack keeps a
    // steady 60 frames a second showing 60.
    if (now + 1e-6 < start_time_ + 1) return;
    text->SetText(std::to_string(frameCount_));
    frameCount_ = 0;
    start_time_ = now;
}

}  // namespace game
