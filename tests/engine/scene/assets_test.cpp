/*
 * Checks that assets are shared objects: equal requests give the same pointer, sprites cut from
 * one picture share one uploaded texture, and a change to a material is seen by whoever holds it.
 * The sprite and material tests build their objects in memory and use a null renderer that counts
 * textures. The database tests read the test data folder through one AssetDatabase, whose cache is
 * then asked for the same asset by path, by JSON value and after a release.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/render/font.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/asset_database.h"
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
    // Counts are compared with a starting value, so textures the renderer holds by itself do not
    // matter.
    const int before = renderer->TextureCount();
    TextureId id = sprite->Texture(*renderer);
    EXPECT_EQ(sprite->Texture(*renderer), id);
    // Sprites cut from one picture share its texture.
    EXPECT_EQ(sibling->Texture(*renderer), id);
    // Three Texture calls through two sprites add one texture: the upload belongs to the shared
    // picture, not to the sprite.
    EXPECT_EQ(renderer->TextureCount(), before + 1);

    // A new renderer, perhaps at the same address, gets its own upload.
    renderer.reset();
    auto other = std::make_unique<NullRenderer>();
    TextureId again = sprite->Texture(*other);
    EXPECT_TRUE(other->HasTexture(again));
    EXPECT_TRUE(sprite->GetImageTexture()->IsUploaded(*other));

    // The last sprite frees its texture on the live renderer.
    const int uploaded = other->TextureCount();
    // Both handles have to go before the count is read, since the sibling was built on the same
    // picture and still uses it after the first reset.
    sprite.reset();
    sibling.reset();
    EXPECT_EQ(other->TextureCount(), uploaded - 1);
}

TEST(SpriteTest, GeometryDefaultsAndShapes) {
    SpriteSettings settings;
    // The rect cuts a 100 by 50 piece out of a 200 by 100 picture. Size follows the piece, while
    // the UV rect is relative to the whole picture: x = 50/200 = 0.25, width = 100/200 = 0.5,
    // height = 50/100 = 0.5.
    settings.rect = Rect(50, 0, 100, 50);
    auto sprite = Sprite::Create(Image(200, 100), settings);
    EXPECT_EQ(sprite->Size(), Vector2(100, 50));
    EXPECT_EQ(sprite->Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->PixelsPerUnit(), 100);
    Rect uv = sprite->UvRect();
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, 0.5f);

    SpriteShape rounded;
    rounded.size = {96, 64};
    // The corner radius also becomes the border on the four sides, so a stretched sprite keeps its
    // corners intact.
    rounded.radius = 24;
    auto shape = Sprite::Generate(rounded);
    EXPECT_EQ(shape->Size(), Vector2(96, 64));
    EXPECT_TRUE(shape->HasBorder());
    EXPECT_EQ(shape->Border(), Vector4(24, 24, 24, 24));
    EXPECT_EQ(shape->AssetKey(), rounded.Key());

    SpriteShape star;
    star.kind = SpriteShape::Kind::Star;
    // A star comes out square: 40 by 50 is asked for and 40 by 40 is made, so a caller can't rely
    // on the requested height.
    star.size = {40, 50};
    EXPECT_EQ(Sprite::Generate(star)->Size(), Vector2(40, 40));
    EXPECT_NE(star.Key(), rounded.Key());
}

TEST(MaterialTest, ColourPropertiesAreSharedByReference) {
    auto material = Material::Create("Accent");
    std::shared_ptr<Material> user = material;
    EXPECT_EQ(material->Color(), Color::White());
    EXPECT_TRUE(material->HasProperty("_Color"));
    EXPECT_FALSE(material->HasProperty("_OutlineColor"));
    // Reading a colour that was not set gives clear instead of an error; HasProperty is the way to
    // tell the two apart. "_Color" exists from creation, as white.
    EXPECT_EQ(material->GetColor("_OutlineColor"), Color::Clear());

    const auto version = material->Version();
    material->SetColor(Color(1, 0, 0, 1));
    material->SetColor("_OutlineColor", Color(0, 0, 1, 0.5f));
    EXPECT_EQ(user->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(user->GetColor("_OutlineColor"), Color(0, 0, 1, 0.5f));
    // Just growth is asserted, not an exact number, because two colours were set since the version
    // was taken. The change is seen through the second pointer, which is the same material.
    EXPECT_GT(user->Version(), version);
    // Setting the same colour is not a change.
    const auto after = material->Version();
    material->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(material->Version(), after);
}

class AssetDatabaseTest : public ::testing::Test {
  protected:
    AssetDatabase assets{std::filesystem::path(QUORREL_TEST_DATA) / "assets"};
};

// Follows one cache through loading, a second sprite of the same picture, and a release. Which
// handles are still held when ReleaseUnused runs decides the count it returns.
TEST_F(AssetDatabaseTest, CachesByKeyAndReleasesWhatNobodyHolds) {
    auto sprite = assets.LoadSprite("sprites/dot.png");
    // The "./" is normalised away before the lookup, so both spellings lead to one cache entry and
    // one key.
    EXPECT_EQ(assets.LoadSprite("sprites/./dot.png"), sprite);
    EXPECT_EQ(sprite->AssetKey(), "sprites/dot.png");
    EXPECT_EQ(sprite->Name(), "dot");
    // The material is held just by the temporaries of this comparison, so nobody holds it once the
    // statement ends. That makes it one of the three released below.
    EXPECT_EQ(assets.LoadMaterial("materials/accent.json"),
              assets.MaterialFromJson(SceneJson("materials/accent.json")));
    auto clip = assets.LoadAudioClip("audio/tap.wav");
    // ValueOf goes the other way, from a loaded asset back to the value a scene file would use for
    // it.
    EXPECT_EQ(assets.ValueOf(clip.get()), "audio/tap.wav");

    // Other settings for the same picture: another sprite, the same uploaded picture.
    SpriteSettings settings;
    settings.pivot = {0, 0};
    auto other = assets.LoadSprite("sprites/dot.png", settings);
    EXPECT_NE(other, sprite);
    EXPECT_EQ(other->GetImageTexture(), sprite->GetImageTexture());

    clip.reset();
    other.reset();
    const auto before = assets.CachedCount();
    // The first sprite survives because the test still holds it, and the load after the release
    // must give that same pointer.
    EXPECT_EQ(assets.ReleaseUnused(), 3u);  // the material, the clip, the second sprite
    EXPECT_EQ(assets.CachedCount(), before - 3);
    EXPECT_EQ(assets.LoadSprite("sprites/dot.png"), sprite);
}

TEST_F(AssetDatabaseTest, MissingFilesNameTheFile) {
    for (auto load : std::vector<std::function<void()>>{
             [&] { assets.LoadSprite("sprites/none.png"); },
             [&] { assets.LoadAudioClip("audio/none.wav"); },
             [&] { assets.LoadMaterial("materials/none.json"); },
             [&] { assets.LoadFont("fonts/none.ttf"); },
         }) {
        try {
            load();
            // ADD_FAILURE records the failure without leaving the test, so the remaining loaders
            // are still tried.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(e.Path().find("none."), std::string::npos) << e.what();
            EXPECT_EQ(e.Reason(), "no such file");
        }
    }
}

TEST_F(AssetDatabaseTest, ShapeValues) {
    // A single number for "size" means both sides, hence 40 by 40.
    auto ring =
        assets.SpriteFromJson(SceneJson::parse(R"({"shape": "ring", "size": 40, "thickness": 3})"));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->Size(), Vector2(40, 40));
    // Written to JSON and read back, the shape finds the sprite made above: the pointers are
    // equal, not just the sizes.
    EXPECT_EQ(assets.SpriteFromJson(AssetDatabase::ShapeToJson(*ring->Shape())), ring);
    // A null value means no sprite and is not an error, unlike the malformed values below.
    EXPECT_EQ(assets.SpriteFromJson(SceneJson()), nullptr);
    // Refused in turn: a radius given to a circle, a size of zero, a shape that is a number, and a
    // pivot that is a single number.
    for (const char* bad :
         {R"({"shape": "circle", "radius": 3})", R"({"shape": "star", "size": 0})",
          R"({"shape": 3})", R"({"image": "sprites/dot.png", "pivot": 1})"}) {
        EXPECT_THROW(assets.SpriteFromJson(SceneJson::parse(bad)), std::invalid_argument) << bad;
    }
}

TEST_F(AssetDatabaseTest, FontsByFamilyOrFile) {
    if (!Font::Locate("sans-serif")) GTEST_SKIP() << "no fonts on this machine";
    auto family = assets.FontFromJson(SceneJson("sans-serif"));
    ASSERT_TRUE(family);
    // A list with one family is the same request as the bare name, so the cached font comes back.
    EXPECT_EQ(assets.FontFromJson(SceneJson::array({"sans-serif"})), family);
    // A file by absolute path, as a list entry: anything with a '/' is a file.
    const std::string file = Font::Locate("sans-serif")->path;
    auto byFile = assets.FontFromJson(SceneJson::array({file}));
    ASSERT_TRUE(byFile);
    EXPECT_EQ(byFile->Files().front().path, file);
    EXPECT_EQ(assets.ValueOf(byFile.get()), file);
    // A file followed by a family in one list is refused.
    EXPECT_THROW(assets.FontFromJson(SceneJson::array({file, "sans-serif"})),
                 std::invalid_argument);
}

}  // namespace
}  // namespace engine
