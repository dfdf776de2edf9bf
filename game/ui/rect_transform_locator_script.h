#pragma once
// Places its rectangle on an anchor point (a corner, the middle of an edge, or the pivot) of
// another rectangle anywhere in the UI: on its first frame, when enabled, and every frame the
// target point moves, each when asked.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class RectTransformLocatorScript : public engine::Component {
    ENGINE_COMPONENT(RectTransformLocatorScript)

  public:
    enum class Layout : std::int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
    };

    void Reflect(engine::Reflector& r) override;

    engine::RectTransform* Target() const { return Target_.Get(); }
    void SetTarget(engine::RectTransform* target) { Target_ = target; }
    bool LocateStart() const { return LocateStart_; }
    void SetLocateStart(bool value) { LocateStart_ = value; }
    bool LocateEnable() const { return LocateEnable_; }
    void SetLocateEnable(bool value) { LocateEnable_ = value; }
    bool LocateUpdate() const { return LocateUpdate_; }
    void SetLocateUpdate(bool value) { LocateUpdate_ = value; }
    Layout GetLayout() const { return layout_; }
    void SetLayout(Layout layout) { layout_ = layout; }

    // The target's anchor point in world space; MiddleCenter is its pivot, not its centre.
    engine::Vector3 TargetPoint() const;
    // Moves this rectangle onto the target point now.
    void Locate();

  protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    engine::Ref<engine::RectTransform> Target_;
    bool LocateStart_ = false;
    bool LocateEnable_ = false;
    bool LocateUpdate_ = false;
    Layout layout_ = Layout::TopLeft;
    engine::Vector3 position_old_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::RectTransformLocatorScript::Layout> {
    static std::vector<std::string_view> Get() {
        return {"TopLeft",     "TopCenter",  "TopRight",     "MiddleLeft", "MiddleCenter",
                "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"};
    }
};
