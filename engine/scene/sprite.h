#pragma once
// Sprites: a rectangle of a shared picture with a pivot, a 9-slice border and a pixel density.
//
// Coordinates: `TextureRect` is in the picture's pixels with the origin at its top-left corner
// (rows top to bottom, as Image stores them). `Pivot` is normalized with (0, 0) at the
// bottom-left corner, like a RectTransform pivot. `Border` is left, bottom, right, top in pixels
// (x, y, z, w). Sprites are immutable once made and shared through std::shared_ptr.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/image_texture.h"

namespace engine {

struct SpriteSettings {
    // The whole picture when absent.
    std::optional<Rect> rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;  // left, bottom, right, top
    float pixelsPerUnit = 100;
};

// A generated white shape (see Shapes); tinted by the graphic that draws it.
struct SpriteShape {
    enum class Kind { RoundedRect, Circle, Ring, Star };
    // Bounds for shapes read from scene data: each pixel is tested against every edge of a
    // star, and a picture is width × height × 4 bytes.
    static constexpr int kMaxSize = 2048;
    static constexpr int kMaxPoints = 64;
    Kind kind = Kind::RoundedRect;
    Vector2Int size{64, 64};  // circle, ring and star use the smaller side as the diameter
    float radius = 0;         // rounded rectangle
    float thickness = 4;      // ring
    int points = 5;           // star
    float innerRatio = 0.5f;  // star
    // Stable text naming the shape: the asset cache key, and the name of the sprite.
    std::string Key() const;
};

class Sprite {
  public:
    Sprite(std::shared_ptr<ImageTexture> texture, const SpriteSettings& settings = {},
           std::string name = {});

    static std::shared_ptr<Sprite> Create(Image image, const SpriteSettings& settings = {},
                                          std::string name = {});
    static std::shared_ptr<Sprite> Create(std::shared_ptr<const Image> image,
                                          const SpriteSettings& settings = {},
                                          std::string name = {});
    // A generated shape; rounded rectangles come with their 9-slice border.
    static std::shared_ptr<Sprite> Generate(const SpriteShape& shape);

    const std::string& Name() const { return name_; }
    // Where the sprite came from ("sprites/piece.png", a shape key); empty when made in code.
    const std::string& AssetKey() const { return assetKey_; }
    void SetAssetKey(std::string key) { assetKey_ = std::move(key); }
    // The generating shape of a generated sprite.
    const std::optional<SpriteShape>& Shape() const { return shape_; }

    // Pixel size of the sprite's rectangle.
    Vector2 Size() const { return rect_.Size(); }
    const Rect& TextureRect() const { return rect_; }
    // The rectangle as texture coordinates: x, y = u, v of the top-left corner; width, height.
    Rect UvRect() const;
    Vector2 Pivot() const { return pivot_; }
    Vector4 Border() const { return border_; }
    bool HasBorder() const {
        return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0;
    }
    float PixelsPerUnit() const { return pixelsPerUnit_; }

    const std::shared_ptr<ImageTexture>& GetImageTexture() const { return texture_; }
    const Image& GetImage() const { return texture_->GetImage(); }
    // Uploads the picture to `renderer` once and returns its texture there.
    TextureId Texture(Renderer& renderer) const { return texture_->Texture(renderer); }

  private:
    std::shared_ptr<ImageTexture> texture_;
    std::string name_;
    std::string assetKey_;
    std::optional<SpriteShape> shape_;
    Rect rect_;
    Vector2 pivot_;
    Vector4 border_;
    float pixelsPerUnit_;
};

}  // namespace engine
