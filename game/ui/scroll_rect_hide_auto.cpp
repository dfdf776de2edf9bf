/*
 * Collects one switchable component per node under the content root and turns it on or off
 * according to whether the node's bounding box touches the viewport. UpdateTraget fills
 * TargetComponents_, LateUpdate decides whether a frame needs a new pass, and UpdateVisibility
 * measures the targets and hands each result to Apply. The boxes in bounds_ pair with the targets
 * by index, so both lists are cleared together. ClearTarget switches the targets back on before
 * forgetting them.
 */
#include "game/ui/scroll_rect_hide_auto.h"

#include <algorithm>
#include <limits>

#include "engine/core/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace game {


using engine::Vector3;

namespace {

// Starts inside out, with the minimum above the maximum, so the first point added sets both
// corners without a special case.
struct Box {
    Vector3 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Vector3 mx{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
               std::numeric_limits<float>::lowest()};
    void Add(Vector3 p) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    }
};

// The node's rectangle and those of its descendants that are active themselves, in the frame
// of `toView`.
void AddRects(const engine::Node& node, const engine::Matrix4x4& toView, Box& box) {
    // A node without a rectangle adds nothing itself, but its children are still measured.
    if (const engine::RectTransform* rt = node.GetRectTransform())
        for (const Vector3& corner : rt->GetWorldCorners()) box.Add(toView.MultiplyPoint(corner));
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const engine::Node* child = node.GetChild(i);
        // Only descendants are tested for activity. The starting node is measured even when
        // inactive, which lets a target switched off in Node mode be found in view again.
        if (child->ActiveSelf()) AddRects(*child, toView, box);
    }
}

// Null means the node is not collected. The Node kind is represented by the transform, from which
// Apply gets back to the node.
engine::Component* Pick(engine::Node& node, ScrollRectHideAuto::TargetEnum kind) {
    using T = ScrollRectHideAuto::TargetEnum;
    switch (kind) {
        case T::Canvas: return node.GetComponent<engine::Canvas>();
        case T::CanvasGroup:
        case T::CanvasGroupOnlyAlpha: return node.GetComponent<engine::CanvasGroup>();
        case T::Node: return &node.GetTransform();
        case T::Image: return node.GetComponent<engine::UiImage>();
        case T::None: return nullptr;
    }
    // Reached only by a value outside the enumerators.
    return nullptr;
}

}  // namespace

void ScrollRectHideAuto::Reflect(engine::Reflector& r) {
    r.Field("Viewport", Viewport_);
    r.Field("ScrollRoot", ScrollRoot_);
    r.Field("ContentRoot", ContentRoot_);
    r.Field("SearchTiming", SearchTiming_);
    r.Field("TargetComponent", TargetComponent_);
    r.Field("OnlyActiveObject", OnlyActiveObject_);
    r.Field("OnlyContentChildren", OnlyContentChildren_);
    r.Field("ExcludeObject", ExcludeObject_);
}

void ScrollRectHideAuto::OnEnable() {
    if (SearchTiming_ == SearchEnum::WhenEnabled) UpdateTraget();
}

void ScrollRectHideAuto::Start() {
    if (SearchTiming_ == SearchEnum::WhenStarted) UpdateTraget();
}

// Only WhenEnabled clears here, because its OnEnable collects again; with the other timings the
// list outlives a disable.
void ScrollRectHideAuto::OnDisable() {
    if (SearchTiming_ == SearchEnum::WhenEnabled) ClearTarget();
}

void ScrollRectHideAuto::UpdateTraget() {
    engine::Transform* root = ContentRoot_.Get();
    if (TargetComponent_ == TargetEnum::None || !root) return;
    // Must come before the collection: it reactivates nodes hidden in Node mode, which the
    // OnlyActiveObject_ test below would otherwise leave out.
    ClearTarget();
    engine::Node* rootNode = root->GetNode();
    auto consider = [&](engine::Node& node) {
        if (&node == rootNode) return;
        if (OnlyContentChildren_ && node.Parent() != rootNode) return;
        // Tests the node's own flag, so an inactive ancestor does not exclude it.
        if (OnlyActiveObject_ && !node.ActiveSelf()) return;
        for (const auto& excluded : ExcludeObject_)
            if (excluded.Get() == &node) return;
        if (engine::Component* target = Pick(node, TargetComponent_)) TargetComponents_.push_back(target);
    };
    if (OnlyContentChildren_) {
        for (std::size_t i = 0; i < rootNode->ChildCount(); ++i) consider(*rootNode->GetChild(i));
    } else {
        rootNode->Visit(consider);
    }
    UpdateVisibility();
}

void ScrollRectHideAuto::ClearTarget() {
    // Once forgotten, a hidden target would have nothing here to show it again. References that
    // have become empty are skipped.
    for (const auto& target : TargetComponents_)
        if (target) Apply(target.Get(), true);
    TargetComponents_.clear();
    bounds_.clear();
}

void ScrollRectHideAuto::LateUpdate() {
    // A resized or moved viewport (a window turned to landscape) counts as a change too: the
    // content may not have moved, but other children are now in view.
    bool viewportChanged = false;
    if (const engine::RectTransform* viewport = Viewport_.Get()) {
        const engine::Rect rect = viewport->GetRect();
        const Vector3 at = viewport->Position();
        // The new values are stored before the early return below, so one viewport change triggers
        // one pass.
        viewportChanged = rect != viewportRect_ || !(at == viewportPosition_);
        viewportRect_ = rect;
        viewportPosition_ = at;
    }
    if (engine::Transform* root = ScrollRoot_.Get()) {
        const std::uint32_t version = root->Version();
        // The seen flag forces the first pass: a root whose version is still 0 would otherwise
        // equal the initial scrollRootVersion_ and be skipped. Without a ScrollRoot_ this test is
        // not reached and every frame recomputes.
        if (scrollRootSeen_ && version == scrollRootVersion_ && !viewportChanged) return;
        scrollRootSeen_ = true;
        scrollRootVersion_ = version;
    }
    UpdateVisibility();
}

namespace {

// Changes anywhere in the node's subtree of active nodes.
std::uint64_t SubtreeStamp(const engine::Node& node) {
    // Mixes versions in child order, wrapping on overflow. A node at version 4 gives 5; one active
    // leaf child at version 2 makes it 5 * 1000003 + 3 = 5000018. Switching a child on or off adds
    // or drops its term.
    std::uint64_t stamp = node.GetTransform().Version() + 1;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const engine::Node* child = node.GetChild(i);
        if (child->ActiveSelf()) stamp = stamp * 1000003u + SubtreeStamp(*child);
    }
    return stamp;
}

}  // namespace

void ScrollRectHideAuto::UpdateVisibility() {
    const engine::RectTransform* viewport = Viewport_.Get();
    if (!viewport || TargetComponents_.empty() || TargetComponent_ == TargetEnum::None) return;
    const engine::Rect view = viewport->GetRect();
    const float cx = view.Center().x, cy = view.Center().y, w = view.width, h = view.height;
    // A target's bounds are kept in the content's frame while its subtree is unchanged, so a
    // scrolling frame only moves eight corners per target into the viewport's frame.
    const engine::Transform* content = ContentRoot_.Get();
    // Without a content root the boxes are kept in world space, and the second matrix goes
    // straight from the world to the viewport.
    const engine::Matrix4x4 toContent =
        content ? content->WorldToLocalMatrix() : engine::Matrix4x4::Identity();
    const engine::Matrix4x4 contentToView =
        content ? viewport->WorldToLocalMatrix() * content->LocalToWorldMatrix()
                : viewport->WorldToLocalMatrix();
    // New entries have a null target, so the comparison below fails and they are measured on their
    // first pass.
    bounds_.resize(TargetComponents_.size());
    for (std::size_t i = 0; i < TargetComponents_.size(); ++i) {
        engine::Component* target = TargetComponents_[i].Get();
        if (!target) continue;
        CachedBounds& cached = bounds_[i];
        std::uint64_t stamp = SubtreeStamp(*target->GetNode());
        // Nodes between the target and the content can move the target within the content's frame,
        // so their versions count too. The content itself is left out: its scrolling does not
        // alter boxes kept in its own frame. A stamp of 3 with one such node at version 2 becomes
        // 3 * 31 + 2 = 95.
        for (const engine::Node* n = target->GetNode()->Parent(); n && (!content || n != content->GetNode()); n = n->Parent())
            stamp = stamp * 31u + n->GetTransform().Version();
        if (cached.target != target || cached.stamp != stamp) {
            Box inContent;
            AddRects(*target->GetNode(), toContent, inContent);
            cached = {target, stamp, inContent.mn, inContent.mx};
        }
        Box box;
        // The bits of the index choose minimum or maximum for x, y and z: corner 5 (binary 101)
        // takes the maximum x, minimum y and maximum z.
        for (int corner = 0; corner < 8; ++corner)
            box.Add(contentToView.MultiplyPoint({corner & 1 ? cached.mx.x : cached.mn.x,
                                                 corner & 2 ? cached.mx.y : cached.mn.y,
                                                 corner & 4 ? cached.mx.z : cached.mn.z}));
        const Vector3 b = (box.mn + box.mx) * 0.5f;
        const Vector3 e = (box.mx - box.mn) * 0.5f;
        // Touching edges count as visible: with a view 400 wide centred on 0, a box centred at
        // -250 with half width 50 ends exactly at -200 and stays on. The last line also requires
        // the box to reach the viewport's plane, so a flat child at z = 5 is hidden.
        const bool visible = cx - w / 2 <= b.x + e.x && cy + h / 2 >= b.y - e.y &&
                             cx + w / 2 >= b.x - e.x && cy - h / 2 <= b.y + e.y &&
                             b.z - e.z <= 0 && 0 <= b.z + e.z;
        Apply(target, visible);
    }
}

// Writes only where the state differs, so targets that stay in or out of view are left untouched.
void ScrollRectHideAuto::Apply(engine::Component* target, bool visible) const {
    switch (TargetComponent_) {
        case TargetEnum::None: return;
        case TargetEnum::Canvas:
            if (target->Enabled() != visible) target->SetEnabled(visible);
            return;
        case TargetEnum::Image:
            if (target->Enabled() != visible) target->SetEnabled(visible);
            return;
        case TargetEnum::Node:
            if (target->GetNode()->ActiveSelf() != visible) target->GetNode()->SetActive(visible);
            return;
        case TargetEnum::CanvasGroup:
        case TargetEnum::CanvasGroupOnlyAlpha: {
            // The cast relies on the list having been collected by Pick for this same kind.
            auto* group = static_cast<engine::CanvasGroup*>(target);
            // Only resting alphas flip: a group fading in or out keeps its own alpha.
            if (visible && group->Alpha() == 0) group->SetAlpha(1);
            if (!visible && group->Alpha() == 1) group->SetAlpha(0);
            // The alpha-only kind leaves the group's input settings alone.
            if (TargetComponent_ == TargetEnum::CanvasGroup) {
                if (group->BlocksRaycasts() != visible) group->SetBlocksRaycasts(visible);
                if (group->Interactable() != visible) group->SetInteractable(visible);
            }
            return;
        }
    }
}

}  // namespace game
