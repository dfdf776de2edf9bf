/*
 * Declares the header as a thin view: its owner pushes in the values, and the view keeps only
 * references to its parts.
 */
#pragma once
// The play screen's header: placed-piece counter and running time.

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/text.h"
#include "game/ui/canvas_transition.h"

namespace game {

class GameHeaderView : public engine::Component {
    ENGINE_COMPONENT(GameHeaderView)

  public:
    void Reflect(engine::Reflector& r) override;

    void UpdateCounter(int placed, int needed);
    void UpdateTimer(float time);
    engine::RectTransform* rect() const { return GetRectTransform(); }
    // The flag is false for study, which has neither count nor clock; the transition is shown
    // either way.
    void Show(bool counter_and_timer);
    void Hide(bool forced);

    // Replaces all four references together, so a part left null is cleared and then skipped by
    // the methods.
    void SetParts(engine::Text* counter, engine::Text* timer, CanvasTransition* transition,
                  engine::Node* centerCircle) {
        Counter_ = counter;
        Timer_ = timer;
        Transition_ = transition;
        CenterCircle_ = centerCircle;
    }
    // Null while no text is set.
    engine::Text* CounterText() const { return Counter_.Get(); }
    engine::Text* TimerText() const { return Timer_.Get(); }

  private:
    engine::Ref<engine::Text> Counter_;
    engine::Ref<engine::Text> Timer_;
    engine::Ref<CanvasTransition> Transition_;
    engine::Ref<engine::Node> CenterCircle_;
};

}  // namespace game
