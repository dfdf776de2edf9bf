#pragma once
// LayoutElement: overrides the sizes a rectangle asks of its layout group, or takes it out of
// the group's layout altogether. A negative size leaves that value to the other elements on the
// node; its priority (1 by default) beats texts and images (0).

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_COMPONENT(LayoutElement)

  public:
    void Reflect(Reflector& r) override;

    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { SetProperty(ignoreLayout_, v); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { SetProperty(minWidth_, v); }
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { SetProperty(minHeight_, v); }
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { SetProperty(preferredWidth_, v); }
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { SetProperty(preferredHeight_, v); }
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { SetProperty(flexibleWidth_, v); }
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { SetProperty(flexibleHeight_, v); }
    int LayoutPriority() const override { return layoutPriority_; }
    void SetLayoutPriority(int v) { SetProperty(layoutPriority_, v); }

  protected:
    void OnEnable() override { SetDirty(true); }
    void OnDisable() override { SetDirty(true); }

  private:
    template <class T>
    void SetProperty(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty(false);
    }
    void SetDirty(bool enabling);

    bool ignoreLayout_ = false;
    float minWidth_ = -1;
    float minHeight_ = -1;
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    float flexibleWidth_ = -1;
    float flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

}  // namespace engine
