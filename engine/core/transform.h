#pragma once
// Position, rotation and scale of a node relative to its parent, and the cached world matrix.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform : public Component {
  public:
    Transform() = default;

    std::string_view TypeName() const override { return "Transform"; }
    // LocalPosition, LocalEulerAngles, LocalScale (defined with the scene-data code).
    void Reflect(Reflector& r) override;
    // A transform goes only with its node.
    bool CanDestroy() const override;

    virtual Vector3 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector3 p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World space (screen pixels for overlay canvases, y up).
    Vector3 Position() const { return LocalToWorldMatrix().MultiplyPoint({0, 0, 0}); }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    Vector3 LossyScale() const;

    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const {
        return LocalToWorldMatrix().MultiplyPoint(local);
    }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return WorldToLocalMatrix().MultiplyPoint(world);
    }
    Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const {
        return WorldToLocalMatrix().MultiplyVector(v);
    }

    Transform* Parent() const;
    // Marks this transform's world matrix and every descendant's as stale.
    void InvalidateWorld();
    // Changes since the counter was last read: lets widgets skip work when nothing moved.
    std::uint32_t Version() const { return version_; }

  protected:
    void Changed();
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();

  private:
    mutable Matrix4x4 world_;
    mutable bool worldDirty_ = true;
    std::uint32_t version_ = 0;
};

}  // namespace engine
