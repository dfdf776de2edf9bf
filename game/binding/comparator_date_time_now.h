#pragma once
// Every frame, whether the current UTC time lies strictly between "Begin" and "End" (either
// order; no End means no end), XOR "Invert", switches components ("_EnableTarget") and nodes
// ("_ActiveTarget") to that state and passes it to "_EventTarget". Unlike the window binding,
// both ends are exclusive. Without Begin it does nothing.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "game/binding/binding_date_time.h"
#include "game/binding/scene_event.h"

namespace game {

class ComparatorDateTime_Now : public engine::Component {
    ENGINE_COMPONENT(ComparatorDateTime_Now)

  public:
    using TargetEvent = SceneEvent<bool>;

    void Reflect(engine::Reflector& r) override;

    BindingDateTimeBase* Begin() const { return Begin_.Get(); }
    void SetBegin(BindingDateTimeBase* begin) { Begin_ = begin; }
    BindingDateTimeBase* End() const { return End_.Get(); }
    void SetEnd(BindingDateTimeBase* end) { End_ = end; }
    bool Invert() const { return Invert_; }
    void SetInvert(bool value) { Invert_ = value; }
    std::vector<engine::Ref<engine::Component>>& EnableTarget() { return EnableTarget_; }
    std::vector<engine::Ref<engine::Node>>& ActiveTarget() { return ActiveTarget_; }
    TargetEvent& EventTarget() { return EventTarget_; }

    // Compares and applies now (the frame loop does it every frame).
    void Refresh();

  protected:
    void Update() override { Refresh(); }

  private:
    engine::Ref<BindingDateTimeBase> Begin_;
    engine::Ref<BindingDateTimeBase> End_;
    bool Invert_ = false;
    std::vector<engine::Ref<engine::Component>> EnableTarget_;
    std::vector<engine::Ref<engine::Node>> ActiveTarget_;
    TargetEvent EventTarget_;
};

}  // namespace game
