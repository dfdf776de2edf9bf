/*
 * Declares a count-down that Show starts and that others can follow in two ways, by the callback
 * at its end or by OnCount on each tick.
 */
#pragma once
// The count-down before a timed play: the stage's name, then "3", "2", "1".

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/binding/setter_base.h"
#include "rx/composite_disposable.h"
#include "rx/subject.h"

namespace game {

class ReadyPresenter : public engine::Component {
    ENGINE_COMPONENT(ReadyPresenter)

  public:
    void Reflect(engine::Reflector& r) override;
    void Initialize() {}
    void Show(const std::string& stage_name, std::function<void()> callback);
    // One full run emits 3, 2, 1 and 0, the 0 coming with the emptied text.
    rx::Observable<int> OnCount() const { return Count.AsObservable(); }

    // Setters_ is not covered here; it is filled through Reflect.
    void SetParts(engine::Text* countDown, engine::Text* stageName, engine::CanvasGroup* group) {
        CountDownText_ = countDown;
        StageNameText_ = stageName;
        CanvasG_ = group;
    }

  private:
    engine::Ref<engine::Text> CountDownText_;
    engine::Ref<engine::Text> StageNameText_;
    engine::Ref<engine::CanvasGroup> CanvasG_;
    std::vector<engine::Ref<SetterBase>> Setters_;
    rx::Subject<int> Count;
    // Holds the running interval, so clearing it stops the count.
    rx::CompositeDisposable disposer_;
};

}  // namespace game
