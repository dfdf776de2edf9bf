/*
 * Builds and rearranges the scene tree while keeping ownership, scene membership and component
 * activity in step. A node is owned through a unique_ptr by its parent or its scene's root list,
 * so a move is a detach followed by AdoptChild or AddRoot. Links are updated before Lifecycle is
 * asked to refresh, so hooks see the new place. Destruction silences the subtree, runs OnDestroy,
 * marks everything released and leaves the deletion to the caller.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

Node::Node(std::string name, Kind kind) : name_(std::move(name)) {
    std::unique_ptr<Transform> t;
    if (kind == Kind::Rect) {
        auto rect = std::make_unique<RectTransform>();
        rect_ = rect.get();
        t = std::move(rect);
    } else {
        t = std::make_unique<Transform>();
    }
    // The raw pointer is taken before ownership moves into components_. The transform is thus the
    // first component, and transform_ and rect_ stay valid as long as that list holds it.
    transform_ = t.get();
    t->node_ = this;
    t->hooks_ = kind == Kind::Rect ? Component::HooksOf<RectTransform>()
                                   : Component::HooksOf<Transform>();
    components_.push_back(std::move(t));
}

Node::~Node() = default;

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Lifecycle::Refresh(this);
}

std::vector<Node*> Node::Children() const {
    // A snapshot, so moving children does not disturb a loop over it. It keeps no node alive and
    // may include ones already marked released.
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

Node* Node::CreateChild(std::string name) {
    return CreateChild(std::move(name), GetRectTransform() ? Kind::Rect : Kind::Plain);
}

Node* Node::CreateChild(std::string name, Kind kind) {
    return AdoptChild(std::make_unique<Node>(std::move(name), kind));
}

Node* Node::AdoptChild(std::unique_ptr<Node> child) {
    Node* c = child.get();
    c->parent_ = this;
    children_.push_back(std::move(child));
    // The scene and the world cache are settled before the refresh, because hooks started by it
    // may ask for either.
    c->SetSceneRecursive(scene_);
    c->transform_->InvalidateWorld();
    Lifecycle::Refresh(c);
    Engine::MarkDirty();
    return c;
}

void Node::SetSceneRecursive(Scene* scene) {
    Visit([scene](Node& n) {
        // This return skips just the one node; the visit still goes on to its children.
        if (n.scene_ == scene) return;
        // Moving to another scene: the components leave the old one's queues and lists and
        // take the same place in the new one's.
        for (const auto& c : n.components_) {
            if (n.scene_) n.scene_->Forget(c.get());
            c->sceneSequence_ = 0;
        }
        n.scene_ = scene;
        if (!scene) return;
        for (const auto& c : n.components_) {
            // Components that already started go straight to the hook lists and the others wait
            // for their start, so changing scenes does not start one twice.
            if (!c->running_) continue;
            if (c->started_)
                scene->JoinHookLists(c.get());
            else
                scene->QueueStart(c.get());
        }
    });
}

std::unique_ptr<Node> Node::DetachFromOwner() {
    if (parent_) {
        auto& list = parent_->children_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                // Ownership is moved out before the erase, which would otherwise delete this node
                // while its own method is running.
                std::unique_ptr<Node> me = std::move(*it);
                list.erase(it);
                // The scene pointer is left alone, so adopting the node again within the same
                // scene leaves its queues and lists untouched.
                parent_ = nullptr;
                return me;
            }
    }
    if (scene_) return scene_->RemoveRoot(this);
    return nullptr;
}

// A node counts as its own child here, which is how SetParent also refuses to put a node under
// itself. A null ancestor gives false.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_ && (parent || scene_)) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot move node '" + Path() + "' under its own descendant");
        return;
    }
    if (!parent && !parent_ && !scene_) return;
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // The world pose must be read before detaching, while the old parent chain still defines it.
    if (worldPositionStays) {
        worldPos = transform_->Position();
        worldRot = transform_->Rotation();
        worldScale = transform_->LossyScale();
    }
    Scene* scene = scene_;
    std::unique_ptr<Node> me = DetachFromOwner();
    if (!me) return;  // detached templates are owned outside the hierarchy
    if (scene) scene->NoteRearranged();
    if (parent) {
        parent->AdoptChild(std::move(me));
    } else if (scene) {
        scene->AddRoot(std::move(me));
    }
    if (worldPositionStays) {
        Transform* p = transform_->Parent();
        Quaternion parentRot = p ? p->Rotation() : Quaternion::Identity();
        Vector3 parentScale = p ? p->LossyScale() : Vector3::One();
        // Removing the parent's part from the left leaves the local rotation: a world turn of 120
        // degrees about z under a parent at 90 becomes 30. Scale is divided likewise, 6 under 2
        // giving 3, and a parent scale of 0 keeps the world value instead of dividing by it.
        transform_->SetLocalRotation(parentRot.Inverse() * worldRot);
        auto safe = [](float w, float s) { return s != 0 ? w / s : w; };
        transform_->SetLocalScale({safe(worldScale.x, parentScale.x),
                                   safe(worldScale.y, parentScale.y),
                                   safe(worldScale.z, parentScale.z)});
        transform_->SetPosition(worldPos);
    }
}

int Node::SiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : nullptr;
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].get() == this) return static_cast<int>(i);
        // An index of 0 can also mean that no owner lists the node.
        return 0;
    }
    if (scene_) {
        const auto& roots = scene_->roots_;
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<Node>>* list =
        parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return;
    int from = SiblingIndex();
    // The target is the final position, counted after removal: moving A to 2 in A, B, C, D leaves
    // B, C, D, and the insert gives B, C, A, D.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto item = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(item));
    if (scene_) scene_->NoteRearranged();
    transform_->InvalidateWorld();
    Engine::MarkDirty();  // drawing order changed
}

void Node::SetAsLastSibling() {
    // The huge index relies on the clamp in SetSiblingIndex to become the last position.
    SetSiblingIndex(1 << 30);
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this node. Among
// children with the same name the first unreleased one is taken, with no backtracking if the rest
// of the path fails below it.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : n->children_)
            if (c->name_ == part && !c->IsReleased()) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        n = next;
    }
    return const_cast<Node*>(n);
}

std::string Node::Path() const {
    std::string path = name_;
    for (const Node* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

Component* Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->node_ = this;
    components_.push_back(std::move(component));
    // The component is linked and listed before it wakes, so its hooks can already reach the node
    // and its siblings.
    if (activeInHierarchy_) Lifecycle::Wake(c);
    return c;
}

bool Node::OnDestroyRequested() {
    // Stop everything that runs below, then tell every awoken component, then detach.
    std::vector<Component*> all;
    // Components are collected first because hooks may rearrange the tree during the loops below.
    Visit([&all](Node& n) {
        for (const auto& c : n.components_) all.push_back(c.get());
    });
    for (Component* c : all) {
        if (scene_) scene_->Forget(c);
        Lifecycle::Disable(c);
    }
    for (Component* c : all)
        if (c->awake_ && !c->IsReleased()) c->OnDestroy();
    // Out of the frame's queues and lists before the memory goes (a hook above may have
    // queued one again).
    for (Component* c : all)
        if (scene_ && !c->IsReleased()) scene_->Forget(c);
    // This node is left unmarked here because the callers of RunDestruction mark it themselves.
    Visit([this](Node& n) {
        n.activeInHierarchy_ = false;
        for (const auto& c : n.components_) Object::MarkReleased(c.get());
        if (&n != this) Object::MarkReleased(&n);
    });
    std::unique_ptr<Node> me = DetachFromOwner();
    if (!me) return false;  // owned outside the hierarchy: the owner frees it
    // Deleting here would free the node inside its own method, so true passes the raw pointer's
    // ownership to the caller.
    me.release();
    return true;
}

}  // namespace engine
