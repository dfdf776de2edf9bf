/*
 * Keeps local position, rotation and scale, and derives the world matrix lazily. A setter that
 * changes a value goes through Changed, which marks the subtree dirty; the next LocalToWorldMatrix
 * call rebuilds. Rotation and LossyScale bypass that cache and walk up the parents.
 */
#include "engine/core/transform.h"

#include "engine/core/engine.h"
#include "engine/core/node.h"

namespace engine {

// Refused while the node lives on; allowed without a node or once the node itself is being
// destroyed.
bool Transform::CanDestroy() const {
    return !GetNode() || GetNode()->IsDestroying();
}

Transform* Transform::Parent() const {
    Node* n = GetNode();
    return n && n->Parent() ? &n->Parent()->GetTransform() : nullptr;
}

void Transform::Changed() {
    // Counts every change, even when the matrix is already dirty and InvalidateWorld returns at
    // once.
    ++version_;
    InvalidateWorld();
    Engine::MarkDirty();
}

void Transform::InvalidateWorld() {
    // A clean transform has clean ancestors, so a dirty one already has dirty descendants.
    if (worldDirty_) return;
    worldDirty_ = true;
    Node* n = GetNode();
    if (!n) return;
    for (std::size_t i = 0; i < n->ChildCount(); ++i)
        n->GetChild(i)->GetTransform().InvalidateWorld();
}

void Transform::SetLocalPosition(Vector3 p) {
    if (localPosition_.Exact(p)) return;
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(Quaternion q) {
    if (localRotation_.Exact(q)) return;
    localRotation_ = q;
    Changed();
}

void Transform::SetLocalScale(Vector3 s) {
    if (localScale_.Exact(s)) return;
    localScale_ = s;
    Changed();
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (worldDirty_) {
        // LocalPosition() is virtual: a rectangle derives it from its parent's, so localPosition_
        // would be wrong here.
        Matrix4x4 local = Matrix4x4::TRS(LocalPosition(), localRotation_, localScale_);
        Transform* p = Parent();
        // The recursion cleans every ancestor first, which keeps the rule InvalidateWorld's early
        // return relies on.
        world_ = p ? p->LocalToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = Parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
    Quaternion q = localRotation_;
    // Ancestors multiply on the left, so the outermost rotation applies last.
    for (Transform* p = Parent(); p; p = p->Parent()) q = p->localRotation_ * q;
    return q;
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    // Multiplies per axis and ignores rotation: x scale 3 under a parent's 2 gives 6.
    for (Transform* p = Parent(); p; p = p->Parent()) s = Vector3::Scale(p->localScale_, s);
    return s;
}

}  // namespace engine
