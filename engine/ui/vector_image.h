#pragma once
// Draws a VectorShape through the Image on its node, sharp at any zoom.
//
// The Image shows a base sprite of the whole shape, rasterised once at the base density (the
// look at the starting zoom, the sprite that setters and copies use). When the node is drawn
// larger on screen than that density allows, a detail patch (a child image over the base) is
// rasterised on the VectorRasterWorker at the next density step (steps of √2) for only the part
// of the shape near the screen, and swapped in on the main thread when ready; until then the
// base stays visible, so no frame waits. The patch follows the base image's colour and enabled
// state, and is dropped when the node leaves the screen or shrinks back, which bounds memory at
// any zoom to about the screen's area per visible shape.

#include <atomic>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/vector_shape.h"
#include "engine/ui/mesh_modifier.h"

namespace engine {

class UiImage;

class VectorImage : public Component, public IMeshModifier {
    ENGINE_COMPONENT(VectorImage)

  public:
    // Rasterises the base sprite at `basePixelsPerUnit` and shows it in the node's Image. The
    // node's rectangle stands for `frame` (shape units; the shape's bounds when absent): a frame
    // larger than the shape pads it with transparent pixels (a bigger touch area for a speck).
    void SetShape(std::shared_ptr<const VectorShape> shape, const VectorStyle& style,
                  float basePixelsPerUnit, std::optional<Rect> frame = std::nullopt);
    const Rect& Frame() const { return frame_; }
    const std::shared_ptr<const VectorShape>& Shape() const { return shape_; }
    const std::shared_ptr<Sprite>& BaseSprite() const { return base_; }
    const VectorStyle& Style() const { return style_; }
    float BasePixelsPerUnit() const { return baseDensity_; }
    // Density of the detail patch now shown (pixels per shape unit), 0 without one.
    float DetailPixelsPerUnit() const { return detail_ ? detailDensity_ : 0; }
    std::size_t DetailBytes() const;
    // Of every vector image's patch together (bounded by a budget).
    static std::size_t TotalDetailBytes();

    void LateUpdate() override;
    // Cuts the patch's rectangle out of the base's quad: magnified, the base's soft edge would
    // show around the sharp one.
    void ModifyMesh(std::vector<UiVertex>& vertices) override;
    void OnDestroy() override;

  private:
    struct Want {
        float density = 0;
        Rect area;
    };
    std::optional<Want> Wanted() const;
    void Show(const Want& want, Rect drawn, std::shared_ptr<Sprite> sprite);
    void DropDetail();

    std::shared_ptr<const VectorShape> shape_;
    VectorStyle style_;
    float baseDensity_ = 1;
    Rect frame_;
    std::shared_ptr<Sprite> base_;
    Node* detailNode_ = nullptr;
    std::shared_ptr<Sprite> detail_;
    float detailDensity_ = 0;
    bool settled_ = false;
    std::size_t reserved_ = 0;  // budget held for the request in flight  // detailDensity_ and detailArea_ describe the last result
    Rect detailArea_;
    std::optional<Want> requested_;
    Rect patchRect_;  // in the node's rectangle, where the patch is drawn
    // Tells jobs in flight whether this component still wants them.
    std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace engine
