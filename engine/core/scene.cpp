/*
 * Owns the root nodes and templates of a scene and takes its components through Start, Update and
 * LateUpdate. New roots are linked in first and then handed to Lifecycle to wake. Components wait
 * in pendingStarts_ until RunStarts, which puts them in the hook lists just before calling Start.
 * Rearranging nodes only marks the lists unsorted; the numbers are rebuilt when a list next needs
 * them to merge. The queue and lists hold raw pointers, so Forget must run before a component's
 * memory goes.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/lifecycle.h"

namespace engine {

namespace {
Scene* g_active = nullptr;
}

Scene::Scene(std::string name) : name_(std::move(name)) {
    // The first scene claims the active slot; later ones need SetActive unless the slot is empty
    // again.
    if (!g_active) g_active = this;
}

Scene::~Scene() {
    // Hooks run for everything still alive (OnDisable, OnDestroy), last root first.
    while (!roots_.empty()) {
        Node* root = roots_.back().get();
        Object::DestroyImmediate(root);
        // Destruction may already have taken the root out of roots_, so it is popped only if it is
        // still the last entry.
        if (!roots_.empty() && roots_.back().get() == root) roots_.pop_back();
    }
    // Flushes while the scene's members still exist; they are destroyed once this body ends.
    DestroyQueue::Flush();
    if (g_active == this) g_active = nullptr;
}

Scene* Scene::Active() {
    return g_active;
}
void Scene::SetActive(Scene* scene) {
    g_active = scene;
}

Node* Scene::CreateRoot(std::string name, Node::Kind kind) {
    return AddRoot(std::make_unique<Node>(std::move(name), kind));
}

// The node must not be null here, whereas AddRoots skips nulls. Ownership, parent and scene are
// settled before Refresh, so hooks that run on waking find the node in place.
Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    Node* n = node.get();
    n->parent_ = nullptr;
    roots_.push_back(std::move(node));
    n->SetSceneRecursive(this);
    n->GetTransform().InvalidateWorld();
    Lifecycle::Refresh(n);
    return n;
}

std::vector<Node*> Scene::AddRoots(std::vector<std::unique_ptr<Node>> nodes) {
    std::vector<Node*> added;
    added.reserve(nodes.size());
    for (auto& node : nodes) {
        if (!node) continue;
        Node* n = node.get();
        n->parent_ = nullptr;
        roots_.push_back(std::move(node));
        n->SetSceneRecursive(this);
        n->GetTransform().InvalidateWorld();
        added.push_back(n);
    }
    // One call after the loop, so every new root is in the scene before the first component wakes.
    Lifecycle::Refresh(added);
    return added;
}

Node* Scene::AddTemplate(std::unique_ptr<Node> node) {
    Node* n = node.get();
    if (n) templates_.push_back(std::move(node));
    return n;
}

Node* Scene::FindTemplate(std::string_view name) const {
    for (const auto& t : templates_)
        if (t->Name() == name) return t.get();
    return nullptr;
}

std::vector<Node*> Scene::Templates() const {
    std::vector<Node*> out;
    out.reserve(templates_.size());
    for (const auto& t : templates_) out.push_back(t.get());
    return out;
}

// Hands ownership to the caller and keeps the order of the other roots; null when the node is not
// a root. Parent and scene pointers are left as they were.
std::unique_ptr<Node> Scene::RemoveRoot(Node* node) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == node) {
            std::unique_ptr<Node> out = std::move(*it);
            roots_.erase(it);
            return out;
        }
    return nullptr;
}

std::vector<Node*> Scene::Roots() const {
    std::vector<Node*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

// For "A/B/C" the root is matched against "A" and searches for "B/C" itself. The first unreleased
// root with that name decides the result; later roots of the same name are not tried.
Node* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_)
        if (r->Name() == first && !r->IsReleased())
            return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
}

std::size_t Scene::NodeCount() const {
    std::size_t n = 0;
    for (const auto& r : roots_) r->Visit([&n](Node&) { ++n; });
    return n;
}

void Scene::QueueStart(Component* c) {
    // pendingStart_ mirrors membership of the queue, so a component is queued once however often
    // it is enabled.
    if (c->pendingStart_ || c->started_) return;
    c->pendingStart_ = true;
    pendingStarts_.push_back(c);
}

void Scene::JoinHookLists(Component* c) {
    updates_.Join(c);
    lateUpdates_.Join(c);
}

void Scene::NoteStopped(Component* c) {
    updates_.NoteStopped(c);
    lateUpdates_.NoteStopped(c);
}

void Scene::Forget(Component* c) {
    updates_.Leave(c);
    lateUpdates_.Leave(c);
    if (!c->pendingStart_) return;
    c->pendingStart_ = false;
    pendingStarts_.erase(std::remove(pendingStarts_.begin(), pendingStarts_.end(), c),
                         pendingStarts_.end());
}

void Scene::NoteRearranged() {
    numbersInOrder_ = false;
    updates_.MarkUnsorted();
    lateUpdates_.MarkUnsorted();
}

void Scene::Renumber() {
    std::uint32_t next = 0;
    for (const auto& root : roots_)
        root->Visit([&next](Node& n) {
            for (const auto& c : n.components_) c->sceneSequence_ = ++next;
        });
    numbersInOrder_ = true;
}

Scene::HookCounts Scene::CountHookLists() const {
    return {updates_.Size(), updates_.Waiting(), lateUpdates_.Size(), lateUpdates_.Waiting()};
}

void Scene::RunStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Component*> batch;
    // Swapping empties the queue first, so components queued by a Start hook wait for the next
    // call instead of changing this batch.
    batch.swap(pendingStarts_);
    // Creation order, then execution order (stable).
    std::stable_sort(batch.begin(), batch.end(), [](Component* a, Component* b) {
        return a->CreationSerial() < b->CreationSerial();
    });
    Lifecycle::SortByExecutionOrder(batch);
    std::size_t i = 0;
    try {
        for (; i < batch.size(); ++i) {
            Component* c = batch[i];
            c->pendingStart_ = false;
            // A component stopped since it was queued is dropped with its flag cleared, so it can
            // be queued again later. Forget does not reach this local batch, hence the check for
            // released ones.
            if (c->IsReleased() || !c->running_ || c->started_) continue;
            c->started_ = true;
            // Joins before Start runs: one whose Start throws still updates from now on.
            JoinHookLists(c);
            c->Start();
        }
    } catch (...) {
        // The rest of the batch starts next frame.
        for (++i; i < batch.size(); ++i) {
            // QueueStart ignores flagged components, so the flag is cleared first. The one that
            // threw is not retried: its started_ is already set.
            batch[i]->pendingStart_ = false;
            QueueStart(batch[i]);
        }
        throw;
    }
}

void Scene::RunHookList(HookList& list, void (Component::*hook)()) {
    // A list that is already running is not merged, so a nested call cannot reorder it under the
    // outer one.
    if (!list.Running() && list.NeedsMerge()) {
        if (list.NeedsNumbers(numbersInOrder_)) Renumber();
        list.Merge();
    }
    list.Run(hook);
}

void Scene::RunUpdate() {
    RunHookList(updates_, &Component::Update);
}

void Scene::RunLateUpdate() {
    RunHookList(lateUpdates_, &Component::LateUpdate);
}

void Scene::SendApplicationPause(bool paused) {
    // Collected before any hook is called, because a hook may change the tree; the state is
    // checked again before each call.
    std::vector<Component*> all;
    for (const auto& root : roots_)
        root->Visit([&all](Node& n) {
            for (const auto& c : n.Components())
                if (c->running_ && (c->hooks_ & Component::PauseHook)) all.push_back(c.get());
        });
    Lifecycle::SortByExecutionOrder(all);
    for (Component* c : all)
        if (c->running_ && !c->IsReleased()) c->OnApplicationPause(paused);
}

}  // namespace engine
