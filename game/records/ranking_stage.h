#pragma once
// The ranking screen's stage chooser: a drop-down over the offered stages, or a plain title for
// a stage outside them (shown, but not changeable).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "rx/composite_disposable.h"
#include "rx/reactive_property.h"

namespace engine {
class Dropdown;
class Node;
class Text;
}  // namespace engine

namespace game {

class StageScript;

class RankingStage : public engine::Component {
    ENGINE_COMPONENT(RankingStage)

  public:
    void Reflect(engine::Reflector& r) override;

    // Later selections only.
    rx::Observable<StageScript*> OnChange() const { return SelectedStage_.Changes(); }
    StageScript* Current() const { return SelectedStage_.Value(); }
    const rx::ReactiveProperty<StageScript*>& SelectedStage() const { return SelectedStage_; }
    // The drop-down takes no input.
    bool Block() const;
    void SetBlock(bool block);
    // Null means the first offered stage.
    void SetStage(StageScript* stage);

    struct Parts {
        std::vector<engine::Ref<StageScript>> stages;
        engine::Dropdown* dropdownList = nullptr;
        engine::Node* titleRoot = nullptr;
        engine::Text* titleText = nullptr;
    };
    void SetParts(const Parts& parts);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void FillOptions();

    std::vector<engine::Ref<StageScript>> Stages_;
    engine::Ref<engine::Dropdown> DropdownList_;
    engine::Ref<engine::Node> TitleRoot_;
    engine::Ref<engine::Text> TitleText_;
    rx::CompositeDisposable Disposer_;
    rx::ReactiveProperty<StageScript*> SelectedStage_{nullptr};
};

}  // namespace game
