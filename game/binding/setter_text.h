#pragma once
// Sets a text from entry N of each list, in this order: the text (absent entries skipped), the
// text of a localized element's active language, the font size, the colour, the colour of a
// material, and a shift of the colour in hue (degrees), saturation, value and alpha (percent),
// missing entries counting as 0. The target is the text on its node, or with ApplyChildren
// every text below it (inactive ones included) except on its own node and on nodes with a text
// setter of their own.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/material.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/binding/setter_base.h"
#include "game/binding/setter_hsv.h"
#include "game/localize/localize_script.h"

namespace game {

class SetterText : public SetterBase, public SetterHsv {
    ENGINE_COMPONENT(SetterText)

  public:
    void Reflect(engine::Reflector& r) override;

    bool ApplyChildren() const { return ApplyChildren_; }
    void SetApplyChildren(bool value) { ApplyChildren_ = value; }
    const std::vector<std::optional<std::string>>& Text() const { return Text_; }
    void SetText(std::vector<std::optional<std::string>> value) { Text_ = std::move(value); }
    const std::vector<engine::Ref<LocalizeScript>>& LocalizeText() const { return LocalizeText_; }
    void SetLocalizeText(std::vector<engine::Ref<LocalizeScript>> value) {
        LocalizeText_ = std::move(value);
    }
    const std::vector<int>& FontSize() const { return FontSize_; }
    void SetFontSize(std::vector<int> value) { FontSize_ = std::move(value); }
    const std::vector<engine::Color>& Colors() const { return Colors_; }
    void SetColors(std::vector<engine::Color> value) { Colors_ = std::move(value); }
    const std::vector<std::shared_ptr<engine::Material>>& ColorsByMaterial() const {
        return ColorsByMaterial_;
    }
    void SetColorsByMaterial(std::vector<std::shared_ptr<engine::Material>> value) {
        ColorsByMaterial_ = std::move(value);
    }

  protected:
    void Set_(int index, int option, bool immediate) override;

  private:
    void Apply(engine::Text& text, int index) const;

    bool ApplyChildren_ = false;
    std::vector<std::optional<std::string>> Text_;
    std::vector<engine::Ref<LocalizeScript>> LocalizeText_;
    std::vector<int> FontSize_;
    std::vector<engine::Color> Colors_;
    std::vector<std::shared_ptr<engine::Material>> ColorsByMaterial_;
};

}  // namespace game
