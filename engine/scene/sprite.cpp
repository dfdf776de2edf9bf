/*
 * Makes sprites, either around a given picture or from a `SpriteShape` whose picture is drawn on
 * demand. Both `Create` overloads and `Generate` end in the one constructor, which replaces
 * unusable inputs with defaults. `Generate` then adds the asset key and the shape, which the
 * constructor does not take. `UvRect` turns the pixel rectangle settled at construction into
 * texture coordinates.
 */
#include "engine/scene/sprite.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/shapes.h"

namespace engine {

// Only the parameters that affect the given kind go into the text. A 64x64 rounded rectangle of
// radius 20 gives "shape:roundedRect:64x64:r20", while circles of 64x32 and 32x64 both give
// "shape:circle:32". A new parameter that changes the picture must be added here, or different
// pictures would share a key.
std::string SpriteShape::Key() const {
    char buf[160];
    switch (kind) {
        case Kind::RoundedRect:
            std::snprintf(buf, sizeof buf, "shape:roundedRect:%dx%d:r%g", size.x, size.y, radius);
            break;
        case Kind::Circle:
            std::snprintf(buf, sizeof buf, "shape:circle:%d", std::min(size.x, size.y));
            break;
        case Kind::Ring:
            std::snprintf(buf, sizeof buf, "shape:ring:%d:t%g", std::min(size.x, size.y),
                          thickness);
            break;
        case Kind::Star:
            std::snprintf(buf, sizeof buf, "shape:star:%d:p%d:i%g", std::min(size.x, size.y),
                          points, innerRatio);
            break;
    }
    return buf;
}

// A null texture is replaced by one around an empty image, so the accessors can dereference
// `texture_` without a test. A density that is zero, negative or NaN fails the `> 0` comparison
// and becomes 100.
Sprite::Sprite(std::shared_ptr<ImageTexture> texture, const SpriteSettings& settings,
               std::string name)
    : texture_(texture ? std::move(texture) : std::make_shared<ImageTexture>(Image())),
      name_(std::move(name)),
      pivot_(settings.pivot),
      border_(settings.border),
      pixelsPerUnit_(settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 100) {
    // Reads the member, since the `texture` parameter has been moved from by now.
    const float w = static_cast<float>(texture_->Width());
    const float h = static_cast<float>(texture_->Height());
    rect_ = settings.rect.value_or(Rect(0, 0, w, h));
}

std::shared_ptr<Sprite> Sprite::Create(Image image, const SpriteSettings& settings,
                                       std::string name) {
    // Each call wraps the picture in a new `ImageTexture`; sprites that should share one texture
    // need the constructor instead.
    return std::make_shared<Sprite>(std::make_shared<ImageTexture>(std::move(image)), settings,
                                    std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Image> image,
                                       const SpriteSettings& settings, std::string name) {
    return std::make_shared<Sprite>(std::make_shared<ImageTexture>(std::move(image)), settings,
                                    std::move(name));
}

std::shared_ptr<Sprite> Sprite::Generate(const SpriteShape& shape) {
    // At least one pixel, so a zero or negative size still produces a picture.
    const int diameter = std::max(1, std::min(shape.size.x, shape.size.y));
    SpriteSettings settings;
    Image image;
    switch (shape.kind) {
        case SpriteShape::Kind::RoundedRect: {
            SlicedImage sliced = Shapes::RoundedRectangle(std::max(1, shape.size.x),
                                                          std::max(1, shape.size.y), shape.radius);
            // The same border on all four sides, as reported by the shape generator, lets the
            // rectangle stretch without distorting its corners.
            const float b = static_cast<float>(sliced.border);
            settings.border = {b, b, b, b};
            image = std::move(sliced.image);
            break;
        }
        case SpriteShape::Kind::Circle:
            image = Shapes::Circle(diameter);
            break;
        case SpriteShape::Kind::Ring:
            image = Shapes::Ring(diameter, shape.thickness);
            break;
        case SpriteShape::Kind::Star:
            image = Shapes::Star(diameter, shape.points, shape.innerRatio);
            break;
    }
    auto sprite = Create(std::move(image), settings, shape.Key());
    // Name and asset key are the same text for a generated sprite. Nothing is cached here: each
    // call draws a new picture.
    sprite->SetAssetKey(shape.Key());
    sprite->shape_ = shape;
    return sprite;
}

Rect Sprite::UvRect() const {
    // The lower limit of 1 avoids dividing by zero for an empty picture. In a 64x128 picture the
    // rectangle (16, 32, 32, 64) becomes (0.25, 0.25, 0.5, 0.5).
    const float w = static_cast<float>(std::max(1, texture_->Width()));
    const float h = static_cast<float>(std::max(1, texture_->Height()));
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
