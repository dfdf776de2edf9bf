#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace engine {

namespace {

bool Usable(const Component* c) {
    return c && !c->IsDestroying() && c->IsActiveAndEnabled();
}

// The layout interfaces of a component type, found once per type: a cast across the shared
// libraries compares type names, and would otherwise dominate a rebuild. The offsets of a
// type's bases are the same for all its objects.
struct Roles {
    std::ptrdiff_t element = -1, controller = -1, ignorer = -1;
    bool self = false, group = false;
};

const Roles& RolesOf(const Component* c) {
    static std::unordered_map<const std::type_info*, Roles> cache;
    const std::type_info* type = &typeid(*c);
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    Roles r;
    auto offset = [c](const void* base) {
        return base ? static_cast<const char*>(base) - reinterpret_cast<const char*>(c) : -1;
    };
    r.element = offset(dynamic_cast<const ILayoutElement*>(c));
    r.controller = offset(dynamic_cast<const ILayoutController*>(c));
    r.ignorer = offset(dynamic_cast<const ILayoutIgnorer*>(c));
    r.self = dynamic_cast<const ILayoutSelfController*>(c) != nullptr;
    r.group = dynamic_cast<const ILayoutGroup*>(c) != nullptr;
    return cache.emplace(type, r).first->second;
}

template <class I>
I* At(const Component* c, std::ptrdiff_t offset) {
    if (offset < 0) return nullptr;
    return reinterpret_cast<I*>(const_cast<char*>(reinterpret_cast<const char*>(c)) + offset);
}

// The node's own transform is never a layout component: skip it without a look-up.
bool Candidate(const Node* node, const Component* c) {
    return c != static_cast<const Component*>(&node->GetTransform()) && Usable(c);
}

bool HasUsableElement(const Node* node) {
    for (const auto& c : node->Components())
        if (Candidate(node, c.get()) && RolesOf(c.get()).element >= 0) return true;
    return false;
}

bool HasUsableController(const Node* node, bool groupsOnly) {
    for (const auto& c : node->Components())
        if (Candidate(node, c.get())) {
            const Roles& r = RolesOf(c.get());
            if (groupsOnly ? r.group : r.controller >= 0) return true;
        }
    return false;
}

float LayoutProperty(const RectTransform* rect, float (ILayoutElement::*getter)() const,
                     float fallback) {
    const Node* node = rect ? rect->GetNode() : nullptr;
    if (!node) return fallback;
    float value = fallback;
    int priority = std::numeric_limits<int>::min();
    for (const auto& c : node->Components()) {
        if (!Candidate(node, c.get())) continue;
        auto* e = At<ILayoutElement>(c.get(), RolesOf(c.get()).element);
        if (!e) continue;
        int p = e->LayoutPriority();
        if (p < priority) continue;
        float v = (e->*getter)();
        if (v < 0) continue;
        if (p > priority) {
            priority = p;
            value = v;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

struct Registered {
    Component* controller;
    std::uint64_t signature;
};

struct State {
    std::vector<Ref<RectTransform>> pending;
    std::vector<Registered> registered;
    std::unordered_set<const Component*> visited;  // controllers run by the current batch
    bool rebuilding = false;
};

State& S() {
    static State state;
    return state;
}

void Mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}
void Mix(std::uint64_t& h, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(h, static_cast<std::uint64_t>(bits));
}
void Mix(std::uint64_t& h, Vector2 v) {
    Mix(h, v.x);
    Mix(h, v.y);
}

// What a controller's result depends on that no setter reports: its rectangle's and parent's
// sizes, and which children it has, whether they are active and how big they are.
std::uint64_t Signature(const Component* controller) {
    const Node* node = controller->GetNode();
    const RectTransform* rect = node ? node->GetRectTransform() : nullptr;
    if (!rect) return 0;
    std::uint64_t h = 1469598103934665603ull;
    Mix(h, rect->Size());
    Mix(h, rect->ParentRect().Size());
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        const Node* child = node->GetChild(i);
        Mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(child)));
        Mix(h, static_cast<std::uint64_t>(child->ActiveInHierarchy()));
        if (const RectTransform* cr = child->GetRectTransform()) Mix(h, cr->Size());
    }
    return h;
}

int Depth(const Node* node) {
    int d = 0;
    for (const Node* n = node->Parent(); n; n = n->Parent()) ++d;
    return d;
}

void CalculatePass(RectTransform* rect, int axis) {
    Node* node = rect->GetNode();
    if (!node || !node->ActiveInHierarchy()) return;
    // Without elements here, nothing below feeds this node; deeper controllers are roots of
    // their own.
    if (!HasUsableElement(node)) return;
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        if (RectTransform* child = node->GetChild(i)->GetRectTransform())
            CalculatePass(child, axis);
    // Layout calls add and remove no components, so the list holds still.
    for (const auto& c : node->Components()) {
        if (!Candidate(node, c.get())) continue;
        if (auto* e = At<ILayoutElement>(c.get(), RolesOf(c.get()).element)) {
            if (axis == 0)
                e->CalculateLayoutInputHorizontal();
            else
                e->CalculateLayoutInputVertical();
        }
    }
}

void ControlPass(RectTransform* rect, int axis) {
    Node* node = rect->GetNode();
    if (!node || !node->ActiveInHierarchy()) return;
    bool any = false;
    // A node's own size first, then the children placed inside it.
    for (bool selfPass : {true, false}) {
        for (const auto& c : node->Components()) {
            if (!Candidate(node, c.get())) continue;
            const Roles& r = RolesOf(c.get());
            if (r.controller < 0 || r.self != selfPass) continue;
            auto* controller = At<ILayoutController>(c.get(), r.controller);
            if (axis == 0)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
            S().visited.insert(c.get());
            any = true;
        }
    }
    if (!any) return;
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
        if (RectTransform* child = node->GetChild(i)->GetRectTransform()) ControlPass(child, axis);
}

void Rebuild(RectTransform* root) {
    CalculatePass(root, 0);
    ControlPass(root, 0);
    CalculatePass(root, 1);
    ControlPass(root, 1);
}

// Takes the signatures of the controllers that just ran, so their own work does not count as
// a change next time.
void SnapshotVisited() {
    State& s = S();
    if (s.visited.empty()) return;
    for (Registered& r : s.registered)
        if (s.visited.count(r.controller)) r.signature = Signature(r.controller);
    s.visited.clear();
}

void Poll() {
    State& s = S();
    // Marking does not touch the registration list, but keep a copy in case a size query
    // wakes something.
    std::vector<Component*> changed;
    for (Registered& r : s.registered) {
        if (!Usable(r.controller)) continue;
        std::uint64_t sig = Signature(r.controller);
        if (sig == r.signature) continue;
        r.signature = sig;
        changed.push_back(r.controller);
    }
    for (Component* c : changed)
        if (RectTransform* rect = c->GetRectTransform())
            LayoutRebuilder::MarkLayoutForRebuild(rect);
}

[[maybe_unused]] const bool g_hooksInstalled = [] {
    LayoutHooks::SetMarkLayoutForRebuild(
        [](RectTransform& rect) { LayoutRebuilder::MarkLayoutForRebuild(&rect); });
    LayoutHooks::SetProcessPending([] { LayoutRebuilder::ProcessPending(); });
    return true;
}();

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return LayoutProperty(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight,
                          0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float mn = GetMinSize(rect, axis);
    float pref = LayoutProperty(
        rect, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0);
    return std::max(mn, pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return LayoutProperty(
        rect, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0);
}

bool LayoutUtility::IsIgnored(const Node* node) {
    if (!node) return false;
    for (const auto& c : node->Components())
        if (Candidate(node, c.get()))
            if (auto* i = At<ILayoutIgnorer>(c.get(), RolesOf(c.get()).ignorer);
                i && i->IgnoreLayout())
                return true;
    return false;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->GetNode() || !rect->GetNode()->ActiveInHierarchy()) return;
    RectTransform* root = rect;
    for (;;) {
        Node* parent = root->GetNode()->Parent();
        if (!parent || !parent->GetRectTransform() || !HasUsableController(parent, true)) break;
        root = parent->GetRectTransform();
    }
    // A rectangle that is neither in a group nor controls anything has no layout to redo.
    if (root == rect && !HasUsableController(rect->GetNode(), false)) return;
    State& s = S();
    for (const auto& p : s.pending)
        if (p.Get() == root) return;
    s.pending.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    State& s = S();
    bool outer = !s.rebuilding;
    s.rebuilding = true;
    Rebuild(rect);
    if (outer) {
        s.rebuilding = false;
        SnapshotVisited();
    }
}

void LayoutRebuilder::ProcessPending() {
    State& s = S();
    if (s.rebuilding) return;
    // A batch can resize the rectangle of another root; a few rounds settle such chains
    // without looping forever on a layout that never settles.
    for (int round = 0; round < 4; ++round) {
        Poll();
        if (s.pending.empty()) return;
        std::vector<Ref<RectTransform>> batch;
        batch.swap(s.pending);
        std::vector<std::pair<int, RectTransform*>> roots;
        for (const auto& ref : batch)
            if (RectTransform* r = ref.Get(); r && r->GetNode()->ActiveInHierarchy())
                roots.emplace_back(Depth(r->GetNode()), r);
        std::stable_sort(roots.begin(), roots.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        s.rebuilding = true;
        for (const auto& [depth, root] : roots) Rebuild(root);
        s.rebuilding = false;
        SnapshotVisited();
    }
}

bool LayoutRebuilder::IsRebuilding() {
    return S().rebuilding;
}
bool LayoutRebuilder::HasPending() {
    return !S().pending.empty();
}

void LayoutRebuilder::Register(Component* controller) {
    State& s = S();
    for (const Registered& r : s.registered)
        if (r.controller == controller) return;
    // Signature 0 never matches a real one: the first poll lays it out.
    s.registered.push_back({controller, 0});
}

void LayoutRebuilder::Unregister(Component* controller) {
    State& s = S();
    s.registered.erase(
        std::remove_if(s.registered.begin(), s.registered.end(),
                       [controller](const Registered& r) { return r.controller == controller; }),
        s.registered.end());
    s.visited.erase(controller);
}

void LayoutRebuilder::ResetForTests() {
    State& s = S();
    s.pending.clear();
    s.registered.clear();
    s.visited.clear();
    s.rebuilding = false;
}

}  // namespace engine
