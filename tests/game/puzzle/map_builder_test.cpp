/*
 * Builds maps from their data files and checks the resulting node tree. The builder reads a map
 * file, makes one piece per region from a template or its own default, and fills in names, images
 * and positions; a map presenter then finds the pieces below its piece root. Roots, template and
 * scale are set before Build, since the checks look at what that call produced. Real map files are
 * used, except for one damaged file written by the test.
 */
#include "game/puzzle/map_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/scene/asset_database.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/vector_image.h"
#include "game/binding/setter_image.h"
#include "game/localize/localize_script.h"
#include "game/puzzle/map_piece_presenter.h"
#include "game/puzzle/map_presenter.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

class MapBuilderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The map paths in these tests are relative to this root in the source tree.
        engine::AssetDatabase::Default().SetRoot(std::string(QUORREL_SOURCE_DIR) + "/assets");
        // The language decides which name nodes are active after the build. It is a global
        // setting, so TearDown puts English back for the tests that follow.
        LocalizeScript::SetLanguageCode("ja");
        map = engine.GetScene().CreateRoot("Map");
        builder = map->AddComponent<MapBuilder>();
        // One map unit becomes two canvas units, which is where the factor 2 in the expected
        // positions and sizes comes from.
        builder->SetScale(2);
    }
    void TearDown() override { LocalizeScript::SetLanguageCode("en"); }

    std::string Text(engine::Node* piece, const std::string& path) {
        engine::Node* n = piece->Find(path);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }

    engine::Engine engine;
    engine::Node* map = nullptr;
    MapBuilder* builder = nullptr;
};

TEST_F(MapBuilderTest, BuildsOnePieceNamedByIdPerRegionWithNamesReadingsAndOneSprite) {
    builder->SetMapFile("maps/japan/map.json");
    ASSERT_TRUE(builder->Build());
    engine::Node* tokyo = map->Find("13");
    ASSERT_NE(tokyo, nullptr);
    EXPECT_EQ(map->ChildCount(), 47u) << "one node per prefecture and no template left behind";

    EXPECT_EQ(Text(tokyo, "NameMainFront/ja"), "東京都");
    EXPECT_EQ(Text(tokyo, "NameMainFront/ja/_kana"), "とうきょうと");
    EXPECT_EQ(Text(tokyo, "NameMainFront/en"), "Tokyo");
    EXPECT_EQ(Text(tokyo, "NameMainBack/ja"), "東京都");
    EXPECT_EQ(Text(tokyo, "NameSub/ja"), "新宿区");
    EXPECT_EQ(Text(tokyo, "NameSub/en"), "Shinjuku");
    EXPECT_TRUE(tokyo->Find("NameMainFront/ja")->ActiveSelf());
    EXPECT_FALSE(tokyo->Find("NameMainFront/en")->ActiveSelf());
    EXPECT_NE(tokyo->Find("NameMainFront")->GetComponent<LocalizeScript>(), nullptr);

    engine::Node* image = tokyo->Find("Image");
    auto* vector = image->GetComponent<engine::VectorImage>();
    auto* setter = image->GetComponent<SetterImage>();
    ASSERT_TRUE(vector && setter);
    ASSERT_EQ(setter->Sprites().size(), 2u);
    EXPECT_EQ(setter->Sprites()[0], vector->BaseSprite()) << "unlit and lit are tints of one sprite";
    EXPECT_EQ(setter->Sprites()[1], vector->BaseSprite());
    EXPECT_EQ(image->GetComponent<engine::UiImage>()->Sprite(), vector->BaseSprite());

    // Placement: the piece sits on its box, in canvas units (y up from the map's centre).
    const MapRegion* region = builder->Data()->Find(13);
    const auto size = builder->Data()->Size;
    auto* rt = tokyo->GetRectTransform();
    // Map files measure from a corner, the canvas from the centre. On a map 100 wide, a box
    // centred at x = 80 lands at (80 - 50) * 2 = 60. For y the subtraction is turned round,
    // because y grows downwards in the file and upwards on the canvas.
    EXPECT_NEAR(rt->AnchoredPosition().x, (region->Box.Center().x - size.x / 2) * 2, 1e-3);
    EXPECT_NEAR(rt->AnchoredPosition().y, (size.y / 2 - region->Box.Center().y) * 2, 1e-3);
    EXPECT_NEAR(rt->SizeDelta().x, region->Box.width * 2, 1e-3);
}

TEST_F(MapBuilderTest, PiecesArePresentersOfTheMapAbove) {
    auto* presenter = map->AddComponent<MapPresenter>();
    // With no piece root given to the builder, pieces go directly under its own node, so the
    // presenter has to look there.
    presenter->SetPieceRoot(map);
    builder->SetMapFile("maps/world/map.json");
    ASSERT_TRUE(builder->Build());
    const auto& pieces = presenter->Pieces();
    ASSERT_EQ(pieces.size(), 236u);
    MapPiecePresenter* vatican = nullptr;
    for (const auto& p : pieces)
        if (p->ID() == 336) vatican = p.Get();
    ASSERT_NE(vatican, nullptr);
    EXPECT_EQ(vatican->GetMap(), presenter);
    EXPECT_EQ(vatican->GetNameMain("ja"), "バチカン市国");
    EXPECT_EQ(vatican->GetNameSub("en"), "Vatican City");
    EXPECT_EQ(vatican->LayerFront(), builder->Data()->Find(336)->Layer);
    EXPECT_GT(vatican->LayerFront(), 0) << "a speck stacked over Italy";
    ASSERT_EQ(vatican->GetPieceImagesFront().size(), 1u);
    EXPECT_EQ(vatican->GetPieceImagesFront()[0]->GetNode()->Parent(), vatican->GetNode())
        << "references point into the piece's own clone";
    EXPECT_EQ(vatican->NameMainFront()->GetNode()->Parent(), vatican->GetNode());
}

TEST_F(MapBuilderTest, RegionsGoToTheirLayersRootAndNamesToTheNameRootsOnTheirLabels) {
    auto* presenter = map->AddComponent<MapPresenter>();
    engine::Node* pieces = map->CreateChild("Pieces");
    engine::Node* flat = pieces->CreateChild("Layer0");
    engine::Node* stacked = pieces->CreateChild("Layer1");
    engine::Node* names = map->CreateChild("NameMain");
    engine::Node* subs = map->CreateChild("NameSub");
    presenter->SetPieceRoot(pieces);
    builder->SetPieceRoot(pieces);
    // The position in this list is the layer number, and the last root takes all layers from its
    // own number up: with two roots, a region on layer 3 goes to Layer1.
    builder->SetLayerRoots({flat, stacked});
    builder->SetNameRoots(names, subs);
    builder->SetMapFile("maps/world/map.json");
    ASSERT_TRUE(builder->Build());
    EXPECT_EQ(presenter->Pieces().size(), 236u) << "pieces in layer groups are still the map's";

    const MapData& data = *builder->Data();
    for (int id : {380, 336}) {  // Italy on layer 0, the Vatican stacked over it (every higher layer shares the last root)
        SCOPED_TRACE(id);
        const MapRegion& region = *data.Find(id);
        engine::Node* piece = map->Find("Pieces/" + std::string(region.Layer == 0 ? "Layer0/" : "Layer1/") + std::to_string(id));
        ASSERT_NE(piece, nullptr);
        auto* p = piece->GetComponent<MapPiecePresenter>();
        // The name has left the piece's subtree, but the piece still refers to it, so it is
        // reached through the presenter and not by a path below the piece.
        engine::Node* name = p->NameMainFront()->GetNode();
        EXPECT_EQ(name->Parent(), names);
        EXPECT_EQ(p->NameSub()->GetNode()->Parent(), subs);
        // The label point in the map's frame: scale 2, y flipped, origin at the centre.
        const engine::Vector2 label{(region.Label.x - data.Size.x / 2) * 2, (data.Size.y / 2 - region.Label.y) * 2};
        // Under the shared root the position counts from the map's centre and no longer from the
        // piece, so the label point alone decides it.
        EXPECT_NEAR(name->GetRectTransform()->AnchoredPosition().x, label.x, 1e-2);
        EXPECT_NEAR(name->GetRectTransform()->AnchoredPosition().y, label.y, 1e-2);
    }
}

TEST_F(MapBuilderTest, SmallRegionsGetATouchAreaOfTheMinimumSize) {
    builder->SetMapFile("maps/world/map.json");
    ASSERT_TRUE(builder->Build());
    const MapRegion* vatican = builder->Data()->Find(336);
    ASSERT_TRUE(vatican && vatican->Small);
    auto* rt = map->Find("336/Image")->GetRectTransform();
    // The minimum is in map units and grows with the scale: a minimum of 10 would give a touch
    // area of 20 by 20, whatever the size of the region's own box.
    const float touch = builder->Data()->MinTouchSize * 2;
    EXPECT_NEAR(rt->SizeDelta().x, touch, 1e-3);
    EXPECT_NEAR(rt->SizeDelta().y, touch, 1e-3);
}

TEST_F(MapBuilderTest, ATemplateKeepsItsLookAndMissingLanguagesCloneEnglish) {
    engine::Node* templ = engine.GetScene().CreateRoot("Template");
    templ->SetActive(false);
    templ->CreateChild("Image")->AddComponent<engine::UiImage>();
    engine::Node* main = templ->CreateChild("NameMainFront");
    main->AddComponent<LocalizeScript>();
    // English is the only language in the template. The Japanese label has to be cloned from it,
    // and the unusual font size of 33 shows that the look came along.
    auto* en = main->CreateChild("en")->AddComponent<engine::Text>();
    en->SetFontSize(33);
    templ->CreateChild("NameMainBack")->AddComponent<LocalizeScript>();
    builder->SetPieceTemplate(templ);
    builder->SetMapFile("maps/us/map.json");
    ASSERT_TRUE(builder->Build());

    engine::Node* nevada = map->Find("32");
    ASSERT_NE(nevada, nullptr);
    // The template is inactive, so the builder has to switch each clone on.
    EXPECT_TRUE(nevada->ActiveSelf());
    EXPECT_EQ(Text(nevada, "NameMainFront/en"), "Nevada");
    EXPECT_EQ(Text(nevada, "NameMainFront/ja"), "ネヴァダ");
    EXPECT_EQ(nevada->Find("NameMainFront/ja")->GetComponent<engine::Text>()->FontSize(), 33);
    // The template's image has no vector image, so the builder added the missing component to the
    // clone.
    EXPECT_NE(nevada->Find("Image")->GetComponent<engine::VectorImage>(), nullptr);
    EXPECT_FALSE(templ->ActiveSelf()) << "the template itself is left as it was";
    // Names are written to the clones only; a text left here would carry over into later pieces.
    EXPECT_EQ(templ->Find("NameMainFront/en")->GetComponent<engine::Text>()->GetText(), "");
}

TEST_F(MapBuilderTest, ADamagedMapFileIsLoggedWithFileRegionAndReasonAndBuildsNothing) {
    engine::testing::TempDir dir("map-builder");
    // The unnamed stream is destroyed at the end of this statement, which closes the file, so its
    // content is on disk before Build reads it. The list of groups is empty, so the region's group
    // cannot be found.
    std::ofstream(dir.Path() / "map.json") << R"({"format": "quorrel-map", "version": 1, "map": "x",
      "size": [1, 1], "minTouchSize": 1, "languages": ["en"], "groups": [],
      "regions": [{"id": 5, "code": "X", "group": "nowhere"}]})";
    builder->SetMapFile((dir.Path() / "map.json").string());
    // Collects messages only while it exists, so it has to be created before Build.
    engine::Log::Capture log;
    EXPECT_FALSE(builder->Build());
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("map.json: region 5: unknown group \"nowhere\""));
    // A failed build leaves no half-made pieces and no template under the map.
    EXPECT_EQ(map->ChildCount(), 0u);
}

}  // namespace
}  // namespace game
