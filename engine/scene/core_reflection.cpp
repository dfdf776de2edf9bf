// Serialized fields of the core components that live in engine/core.

#include <cmath>

#include "engine/core/rect_transform.h"
#include "engine/scene/reflect.h"

namespace engine {

namespace {
// Transforms keep derived state behind setters: visit copies and write back only what changed,
// so reading a file without the field leaves the value untouched (no Euler round trip).
template <class T, class Set>
void Property(Reflector& r, std::string_view name, T value, Set set) {
    const T before = value;
    r.Field(name, value);
    if (!value.Exact(before)) set(value);
}
// Euler angles come back from the rotation with float noise (89.99999 for 90); scene data keeps
// them to a thousandth of a degree so that dumps read as written and reload to the same text.
Vector3 RoundedEuler(Vector3 degrees) {
    auto r = [](float v) { return std::round(v * 1000.0f) / 1000.0f; };
    return {r(degrees.x), r(degrees.y), r(degrees.z)};
}
}  // namespace

void Transform::Reflect(Reflector& r) {
    Property(r, "LocalPosition", LocalPosition(), [this](Vector3 v) { SetLocalPosition(v); });
    Property(r, "LocalEulerAngles", RoundedEuler(LocalEulerAngles()),
             [this](Vector3 v) { SetLocalEulerAngles(v); });
    Property(r, "LocalScale", LocalScale(), [this](Vector3 v) { SetLocalScale(v); });
}

void RectTransform::Reflect(Reflector& r) {
    Property(r, "AnchorMin", AnchorMin(), [this](Vector2 v) { SetAnchorMin(v); });
    Property(r, "AnchorMax", AnchorMax(), [this](Vector2 v) { SetAnchorMax(v); });
    Property(r, "Pivot", Pivot(), [this](Vector2 v) { SetPivot(v); });
    // [x, y] or [x, y, z] in files.
    Property(r, "AnchoredPosition", AnchoredPosition3D(),
             [this](Vector3 v) { SetAnchoredPosition3D(v); });
    Property(r, "SizeDelta", SizeDelta(), [this](Vector2 v) { SetSizeDelta(v); });
    Property(r, "LocalEulerAngles", RoundedEuler(LocalEulerAngles()),
             [this](Vector3 v) { SetLocalEulerAngles(v); });
    Property(r, "LocalScale", LocalScale(), [this](Vector3 v) { SetLocalScale(v); });
}

}  // namespace engine
