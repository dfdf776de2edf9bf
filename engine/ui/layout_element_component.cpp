#include "engine/ui/layout_element_component.h"

#include "engine/core/node.h"

namespace engine {
void LayoutElement::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("IgnoreLayout", ignoreLayout_);
    r.Field("MinWidth", minWidth_);
    r.Field("MinHeight", minHeight_);
    r.Field("PreferredWidth", preferredWidth_);
    r.Field("PreferredHeight", preferredHeight_);
    r.Field("FlexibleWidth", flexibleWidth_);
    r.Field("FlexibleHeight", flexibleHeight_);
    r.Field("LayoutPriority", layoutPriority_);
}

void LayoutElement::SetDirty(bool enabling) {
    // Enable and disable hooks run whatever the flag says; setters only while it counts.
    if (!enabling && !IsActiveAndEnabled()) return;
    Node* node = GetNode();
    if (!node || !node->ActiveInHierarchy()) return;
    RectTransform* rect = node->GetRectTransform();
    if (!rect) return;
    // An ignored child is not in its parent's layout chain; lay out the parent directly so it
    // closes (or opens) the gap.
    LayoutRebuilder::MarkLayoutForRebuild(rect);
    if (Node* parent = node->Parent())
        if (RectTransform* pr = parent->GetRectTransform())
            LayoutRebuilder::MarkLayoutForRebuild(pr);
}

}  // namespace engine
