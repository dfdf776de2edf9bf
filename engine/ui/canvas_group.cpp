/*
 * Combines the canvas groups at and above a node into one alpha and two flags, by walking up the
 * parents on each query. Changes raise a shared version number, which tells holders of cached
 * results to ask again, and mark the engine dirty.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/engine.h"
#include "engine/core/node.h"

namespace engine {
namespace {
std::uint64_t g_version = 0;

void Changed() {
    ++g_version;
    Engine::MarkDirty();
}

// Calls fn(group) for every enabled group at and above `node`, stopping after a node whose
// group ignores its parents.
template <class F>
void ForEachGroup(const Node* node, F&& fn) {
    for (const Node* n = node; n; n = n->Parent()) {
        bool stop = false;
        for (const auto& c : n->Components()) {
            auto* e = dynamic_cast<const CanvasElement*>(c.get());
            if (!e || e->ElementKind() != CanvasElement::Kind::CanvasGroup || !e->Enabled())
                continue;
            const auto* g = static_cast<const CanvasGroup*>(e);
            fn(*g);
            // Remembered instead of returning at once, so that other groups on the same node still
            // count.
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::Reflect(Reflector& r) {
    CanvasElement::Reflect(r);
    r.Field("Alpha", alpha_);
    r.Field("Interactable", interactable_);
    r.Field("BlocksRaycasts", blocksRaycasts_);
    r.Field("IgnoreParentGroups", ignoreParentGroups_);
}

void CanvasGroup::SetAlpha(float alpha) {
    if (alpha_ == alpha) return;
    alpha_ = alpha;
    Changed();
}
void CanvasGroup::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    Changed();
}
void CanvasGroup::SetBlocksRaycasts(bool value) {
    if (blocksRaycasts_ == value) return;
    blocksRaycasts_ = value;
    Changed();
}
namespace {
int restartingGroups = 0;  // enabled groups with IgnoreParentGroups
}  // namespace

int CanvasGroup::RestartingGroupCount() { return restartingGroups; }

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (ignoreParentGroups_ == value) return;
    ignoreParentGroups_ = value;
    // Only running groups are in the count. A disabled one just stores the flag, and OnEnable adds
    // it later; counting it here as well would add it twice.
    if (running_) restartingGroups += value ? 1 : -1;
    Changed();
}

void CanvasGroup::OnEnable() {
    running_ = true;
    if (ignoreParentGroups_) ++restartingGroups;
    Changed();
}
void CanvasGroup::OnDisable() {
    running_ = false;
    // Matches the increment in OnEnable, because the setter adjusts the count for flag changes
    // made in between.
    if (ignoreParentGroups_) --restartingGroups;
    Changed();
}

float CanvasGroup::GroupAlpha(const Node* node) {
    float alpha = 1;
    // Alpha 0.5 under a group of 0.5 gives 0.25, or 0.5 if the lower group ignores its parents.
    // Without groups the result is 1.
    ForEachGroup(node, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CanvasGroup::IsInteractable(const Node* node) {
    bool result = true;
    // One false anywhere on the walk decides the result; a node under no group is interactable.
    ForEachGroup(node, [&](const CanvasGroup& g) { result = result && g.Interactable(); });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const Node* node) {
    bool result = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { result = result && g.BlocksRaycasts(); });
    return result;
}

std::uint64_t CanvasGroup::Version() {
    return g_version;
}

}  // namespace engine
