#pragma once
// The image graphic: draws a sprite (or plain white when it has none) tinted by its colour.
// Scene files call it "Image"; in code it is UiImage, because engine::Image is the picture in
// memory that sprites are cut from.
//
// Types: Simple stretches the sprite over the rectangle (or fits it when PreserveAspect is
// set); Sliced keeps the sprite's border at its size (pixels / PixelsPerUnit) and stretches the
// middle, shrinking the border evenly when the rectangle is smaller than both borders; Filled
// shows the part FillAmount of it, cut horizontally, vertically or radially. Tiled is drawn as
// Sliced.

#include <memory>

#include "engine/scene/component_registry.h"
#include "engine/scene/reflect.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace engine {

class Sprite;

class UiImage : public Graphic, public ILayoutElement {
    ENGINE_COMPONENT_NAMED(UiImage, "Image")

  public:
    enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class ImageFillMethod {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };
    // FillOrigin values per method: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1;
    // Radial90 BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1,
    // Top 2, Right 3; Radial360 Bottom 0, Right 1, Top 2, Left 3.

    void Reflect(Reflector& r) override;

    const std::shared_ptr<engine::Sprite>& Sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool value);
    ImageFillMethod FillMethod() const { return fillMethod_; }
    void SetFillMethod(ImageFillMethod method);
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool value);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float value);

    // Sprite pixels per canvas unit: the sprite's density over the canvas's reference density.
    float PixelsPerUnit() const;
    // Sizes the rectangle to the sprite's own size in canvas units (anchors collapsed).
    void SetNativeSize();

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override;
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override;
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return 0; }

  protected:
    void OnPopulateMesh(std::vector<UiVertex>& vertices, std::vector<MeshRun>& runs,
                        const GraphicBuildContext& context) override;
    TextureId MeshTexture(const GraphicBuildContext& context) const override;

  private:
    Rect DrawingRect(const Rect& rect) const;
    void AddSimple(std::vector<UiVertex>& vertices, const Rect& rect) const;
    void AddSliced(std::vector<UiVertex>& vertices, const Rect& rect, float pixelsPerUnit) const;
    void AddFilled(std::vector<UiVertex>& vertices, const Rect& rect) const;
    void AddRadial(std::vector<UiVertex>& vertices, const Rect& rect) const;

    std::shared_ptr<engine::Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    ImageFillMethod fillMethod_ = ImageFillMethod::Radial360;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1;
};

template <>
struct EnumNames<UiImage::ImageType> {
    static std::vector<std::string_view> Get() { return {"Simple", "Sliced", "Tiled", "Filled"}; }
};
template <>
struct EnumNames<UiImage::ImageFillMethod> {
    static std::vector<std::string_view> Get() {
        return {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
    }
};

}  // namespace engine
