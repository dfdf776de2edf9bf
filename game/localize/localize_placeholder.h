#pragma once
// Gives a text field the placeholder of the current language: when enabled, the text of the
// target element's active language child becomes the field's placeholder, keeping the enabled
// state of the placeholder it replaces.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/input_field.h"
#include "game/localize/localize_script.h"

namespace game {

class LocalizePlaceholder : public engine::Component {
    ENGINE_COMPONENT(LocalizePlaceholder)

  public:
    void Reflect(engine::Reflector& r) override;

    LocalizeScript* Target() const { return Target_.Get(); }
    void SetTarget(LocalizeScript* target) { Target_ = target; }
    engine::InputField* InputField() const { return inputField_.Get(); }
    void SetInputField(engine::InputField* field) { inputField_ = field; }

  protected:
    void OnEnable() override;

  private:
    engine::Ref<LocalizeScript> Target_;
    // The field on the same node when not configured.
    engine::Ref<engine::InputField> inputField_;
};

}  // namespace game
