#pragma once
// Rectangle nodes for fixtures with a canvas; fixtures inherit these so tests call them bare.

#include <string>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine::testing {

struct RectBuilders {
    // A child of `parent` centred on its anchor point, `size` canvas units.
    static Node* AddRect(Node* parent, const std::string& name, Vector2 position, Vector2 size) {
        Node* node = parent->CreateChild(name);
        RectTransform* rt = node->GetRectTransform();
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return node;
    }
    // A child filling `parent`.
    static Node* AddStretched(Node* parent, const std::string& name) {
        Node* node = parent->CreateChild(name);
        RectTransform* rt = node->GetRectTransform();
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetSizeDelta({0, 0});
        return node;
    }
};

}  // namespace engine::testing
