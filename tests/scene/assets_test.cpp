/*
 * Tests sprites and materials as shared assets, using NullRenderer in place of real drawing. A
 * sprite uploads its picture the first time a renderer asks for its texture, and sprites built on
 * the same image texture share that upload. Materials are held by shared_ptr, so a colour set
 * through one holder is seen by the others, and a version number tells whether something changed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/null_renderer.h"
#include "engine/scene/material.h"
#include "engine/scene/sprite.h"

namespace engine {
namespace {

TEST(SpriteTest, UploadsOncePerRendererAndForgetsDestroyedRenderers) {
    auto sprite = Sprite::Create(Image(8, 4, {255, 0, 0, 255}), {}, "red");
    SpriteSettings left;
    left.rect = Rect(0, 0, 4, 4);
    auto sibling = std::make_shared<Sprite>(sprite->GetImageTexture(), left, "left");
    auto renderer = std::make_unique<NullRenderer>();
    // Taken as a baseline, so that textures the renderer may already hold do not disturb the
    // comparison.
    const int before = renderer->TextureCount();
    TextureId id = sprite->Texture(*renderer);
    EXPECT_EQ(sprite->Texture(*renderer), id);
    // Sprites cut from one picture share its texture.
    EXPECT_EQ(sibling->Texture(*renderer), id);
    EXPECT_EQ(renderer->TextureCount(), before + 1);

    // A new renderer, perhaps at the same address, gets its own upload.
    renderer.reset();
    auto other = std::make_unique<NullRenderer>();
    TextureId again = sprite->Texture(*other);
    EXPECT_TRUE(other->HasTexture(again));
    EXPECT_TRUE(sprite->GetImageTexture()->IsUploaded(*other));

    // The last sprite frees its texture on the live renderer.
    const int uploaded = other->TextureCount();
    // The sibling still holds the image texture here, so the count drops by one when it is
    // released too.
    sprite.reset();
    sibling.reset();
    EXPECT_EQ(other->TextureCount(), uploaded - 1);
}

TEST(SpriteTest, GeometryDefaultsAndShapes) {
    SpriteSettings settings;
    settings.rect = Rect(50, 0, 100, 50);
    auto sprite = Sprite::Create(Image(200, 100), settings);
    EXPECT_EQ(sprite->Size(), Vector2(100, 50));
    EXPECT_EQ(sprite->Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100);
    Rect uv = sprite->UvRect();
    // The rect is divided by the image size: x 50/200 = 0.25, width 100/200 = 0.5, height 50/100 =
    // 0.5.
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, 0.5f);

    ShapeSpec rounded;
    rounded.size = {96, 64};
    rounded.radius = 24;
    auto shape = Sprite::Generate(rounded);
    EXPECT_EQ(shape->Size(), Vector2(96, 64));
    EXPECT_TRUE(shape->HasBorder());
    // The corner radius becomes the border on all four sides.
    EXPECT_EQ(shape->Border(), Vector4(24, 24, 24, 24));
    EXPECT_EQ(shape->AssetKey(), rounded.Key());

    ShapeSpec star;
    star.kind = ShapeSpec::Kind::Star;
    star.size = {40, 50};
    // A star comes out square: a requested 40 by 50 gives 40 by 40.
    EXPECT_EQ(Sprite::Generate(star)->Size(), Vector2(40, 40));
    EXPECT_NE(star.Key(), rounded.Key());
}

TEST(MaterialTest, ColourPropertiesAreSharedByReference) {
    auto material = Material::Create("Accent");
    std::shared_ptr<Material> user = material;
    EXPECT_EQ(material->Color(), Color::White());
    EXPECT_TRUE(material->HasProperty("_Color"));
    EXPECT_FALSE(material->HasProperty("_OutlineColor"));
    // Reading a property that was not set gives the clear colour and does not fail.
    EXPECT_EQ(material->GetColor("_OutlineColor"), Color::Clear());

    const auto version = material->Version();
    material->SetColor(Color(1, 0, 0, 1));
    material->SetColor("_OutlineColor", Color(0, 0, 1, 0.5f));
    // The setter without a name writes "_Color".
    EXPECT_EQ(user->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(user->GetColor("_OutlineColor"), Color(0, 0, 1, 0.5f));
    EXPECT_GT(user->Version(), version);
    // Setting the same colour is not a change.
    const auto after = material->Version();
    material->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(material->Version(), after);
}

}  // namespace
}  // namespace engine
