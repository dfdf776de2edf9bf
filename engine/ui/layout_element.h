#pragma once
// What layout groups and fitters read from the elements they place. Values are in canvas
// units; a negative value means "no opinion" (the field is ignored), as the groups expect.
// The Calculate calls come first, horizontal before vertical, so an element may measure once
// and answer the getters from that.

#include <functional>

namespace engine {

class RectTransform;

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;

    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;

    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    // Among several elements on one node, the highest priority wins per value.
    virtual int LayoutPriority() const = 0;
};

// Hooks the layout rebuilder installs, so that graphics can ask for a layout pass and the UI
// renderer can run pending ones before drawing, without either depending on the rebuilder.
// Without hooks both calls do nothing.
class LayoutHooks {
  public:
    static void SetMarkLayoutForRebuild(std::function<void(RectTransform&)> hook);
    static void SetProcessPending(std::function<void()> hook);

    static void MarkLayoutForRebuild(RectTransform& rect);
    static void ProcessPending();
};

}  // namespace engine
