#pragma once
// A plain button for screen tests: an image to hit and a ButtonBase that answers every tap.

#include <string>

#include "engine/core/node.h"
#include "engine/ui/image.h"
#include "game/ui/button_base.h"

namespace game::testing {

inline ButtonBase* AddTapButton(engine::Node* parent, const std::string& name, engine::Vector2 size,
                                engine::Vector2 at) {
    engine::Node* node = parent->CreateChild(name);
    node->GetRectTransform()->SetSizeDelta(size);
    node->GetRectTransform()->SetPosition({at.x, at.y, 0});
    node->AddComponent<engine::UiImage>();
    auto* button = node->AddComponent<ButtonBase>();
    button->SetType(ButtonType::TapMore);
    button->Reset();
    button->SetDisable(false);
    return button;
}

}  // namespace game::testing
