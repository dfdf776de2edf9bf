#pragma once
// Shows in the text on its node the number of frames run in the last second, refreshed about
// once a second of game time.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace game {

class FPS : public engine::Component {
    ENGINE_COMPONENT(FPS)

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Ref<engine::Text> TextComp_;  // looked up on the first frame
    int frameCount_ = 0;
    double start_time_ = 0;
};

}  // namespace game
