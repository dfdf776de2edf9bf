#pragma once
// Hides the children of a scroll content while they lie outside the viewport and shows them
// again when they come back, by switching one kind of component on each child (a canvas, a
// canvas group's alpha and input, the node, an image). Long lists (the tray, ranking rows, the
// map's pieces) then cost nothing to draw off screen.
//
// Visibility is recomputed in LateUpdate, after the frame's scrolling; with ScrollRoot set
// only in frames in which that transform changed or the viewport was resized or moved. Owners that replace ContentRoot call
// UpdateTraget(); owners that delete the children call ClearTarget() first.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"

namespace game {

class ScrollRectHideAuto : public engine::Component {
    ENGINE_COMPONENT(ScrollRectHideAuto)

  public:
    enum class TargetEnum {
        None = 0,
        Canvas = 1,
        CanvasGroup = 2,
        CanvasGroupOnlyAlpha = 3,
        Node = 4,
        Image = 5
    };
    enum class SearchEnum { Custom = 0, WhenStarted = 1, WhenEnabled = 2 };

    void Reflect(engine::Reflector& r) override;

    engine::RectTransform* Viewport() const { return Viewport_.Get(); }
    void SetViewport(engine::RectTransform* viewport) { Viewport_ = viewport; }
    engine::Transform* ScrollRoot() const { return ScrollRoot_.Get(); }
    void SetScrollRoot(engine::Transform* root) { ScrollRoot_ = root; }
    engine::Transform* ContentRoot() const { return ContentRoot_.Get(); }
    void SetContentRoot(engine::Transform* root) { ContentRoot_ = root; }
    SearchEnum SearchTiming() const { return SearchTiming_; }
    void SetSearchTiming(SearchEnum timing) { SearchTiming_ = timing; }
    TargetEnum TargetComponent() const { return TargetComponent_; }
    void SetTargetComponent(TargetEnum target) { TargetComponent_ = target; }
    bool OnlyActiveObject() const { return OnlyActiveObject_; }
    void SetOnlyActiveObject(bool value) { OnlyActiveObject_ = value; }
    bool OnlyContentChildren() const { return OnlyContentChildren_; }
    void SetOnlyContentChildren(bool value) { OnlyContentChildren_ = value; }
    const std::vector<engine::Ref<engine::Node>>& ExcludeObject() const { return ExcludeObject_; }
    void SetExcludeObject(std::vector<engine::Ref<engine::Node>> value) {
        ExcludeObject_ = std::move(value);
    }
    const std::vector<engine::Ref<engine::Component>>& TargetComponents() const {
        return TargetComponents_;
    }

    // Collects the children again and updates their visibility at once (spelled so).
    void UpdateTraget();
    // Shows every collected child and forgets them.
    void ClearTarget();
    // Recomputes visibility now.
    void UpdateVisibility();

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Apply(engine::Component* target, bool visible) const;

    engine::Ref<engine::RectTransform> Viewport_;
    engine::Ref<engine::Transform> ScrollRoot_;
    engine::Ref<engine::Transform> ContentRoot_;
    SearchEnum SearchTiming_ = SearchEnum::WhenStarted;
    TargetEnum TargetComponent_ = TargetEnum::CanvasGroup;
    bool OnlyActiveObject_ = true;
    bool OnlyContentChildren_ = true;
    std::vector<engine::Ref<engine::Node>> ExcludeObject_;
    std::vector<engine::Ref<engine::Component>> TargetComponents_;

    struct CachedBounds {
        const engine::Component* target = nullptr;
        std::uint64_t stamp = 0;
        engine::Vector3 mn, mx;  // in ContentRoot's frame
    };
    std::vector<CachedBounds> bounds_;
    std::uint32_t scrollRootVersion_ = 0;
    bool scrollRootSeen_ = false;
    engine::Rect viewportRect_;
    engine::Vector3 viewportPosition_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::ScrollRectHideAuto::TargetEnum> {
    static std::vector<std::string_view> Get() {
        return {"None", "Canvas", "CanvasGroup", "CanvasGroupOnlyAlpha", "Node", "Image"};
    }
};
template <>
struct engine::EnumNames<game::ScrollRectHideAuto::SearchEnum> {
    static std::vector<std::string_view> Get() { return {"Custom", "WhenStarted", "WhenEnabled"}; }
};
