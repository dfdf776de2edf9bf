// A committed map built by the map builder (pieces placed on their regions, images inside
// them), with the map's pieces wired as a stage does: every region is found at its own centre,
// contains it, and frames the view on it.

#include <string>

#include "engine/ui/image.h"
#include "game/binding/setter_image.h"
#include "game/puzzle/map_builder.h"
#include "game/puzzle/map_presenter.h"
#include "game/puzzle/stock_piece_presenter.h"
#include "tests/support/scene_fixture.h"

namespace puzzle_test {
namespace {

using namespace engine;

class RealMapTest : public engine::testing::SceneTest {
  protected:
    void Build(const std::string& file) {
        Node* canvas = AddCanvas();
        Node* view = canvas->CreateChild("View");
        view->GetRectTransform()->SetSizeDelta({1080, 1200});
        view->AddComponent<UiImage>();
        Node* content = view->CreateChild("Content");
        Node* mapNode = content->CreateChild("Map");
        Node* pieces = mapNode->CreateChild("Pieces");
        pieces->GetRectTransform()->SetSizeDelta({0, 0});
        auto* scroll = view->AddComponent<game::ScrollRectOriginal>();
        scroll->SetContent(content->GetRectTransform());
        map = mapNode->AddComponent<game::MapPresenter>();
        map->SetMapScrollRect(scroll);
        map->SetPieceRoot(pieces);
        auto* builder = mapNode->AddComponent<game::MapBuilder>();
        builder->SetPieceRoot(pieces);
        builder->SetMapFile(std::string(QUORREL_SOURCE_DIR) + "/assets/maps/" + file);
        ASSERT_TRUE(builder->Build());
        // The builder's piece template carries the presenter, wired to the piece's own
        // images and names and to the map above.
        for (std::size_t i = 0; i < pieces->ChildCount(); ++i) {
            auto* piece = pieces->GetChild(i)->GetComponent<game::MapPiecePresenter>();
            ASSERT_NE(piece, nullptr);
            ASSERT_EQ(piece->GetMap(), map);
            ASSERT_EQ(piece->GetPieceImagesFront().size(), 1u);
        }
        Frame();
    }
    game::MapPresenter* map = nullptr;
};

TEST_F(RealMapTest, EveryRegionIsFoundAtItsOwnCentre) {
    Build("japan/map.json");
    ASSERT_GT(map->Pieces().size(), 40u);
    for (const auto& ref : map->Pieces()) {
        game::MapPiecePresenter* piece = ref.Get();
        SCOPED_TRACE(piece->GetNode()->Name());
        const Vector2 centre = piece->GetImagesLocalPosition(false).XY();
        // In the map's frame, where the piece node sits on its region.
        const Vector2 world = piece->MainImage()->GetTransform()->Position().XY();
        Vector2 expected;
        ASSERT_TRUE(map->GetRectTransform()->ScreenPointToLocalPoint(world, expected));
        EXPECT_NEAR(centre.x, expected.x, 0.01f);
        EXPECT_NEAR(centre.y, expected.y, 0.01f);
        EXPECT_TRUE(piece->Contains(centre, false));
        EXPECT_EQ(map->GetNearestPiece(centre, nullptr, false, 1), piece);
        EXPECT_NE(piece->GetNameMain(), "");
    }
}

TEST_F(RealMapTest, ATrayPieceShowsItsOwnShapeDrawnAtItsSizeNotMagnified) {
    Build("world/map.json");
    game::MapPiecePresenter* vatican = nullptr;
    for (const auto& p : map->Pieces())
        if (p->ID() == 336) vatican = p.Get();
    ASSERT_NE(vatican, nullptr);
    Node* holder = engine.GetScene().CreateRoot("Holder");
    auto* slot = holder->CreateChild("S")->AddComponent<UiImage>();
    vatican->CopyImages({slot}, false);
    ASSERT_TRUE(slot->Sprite());
    // The Vatican's map image is padded to a touch area many times its size; the tray shows the
    // city itself, drawn at the size it is shown.
    const Vector2 padded = slot->GetRectTransform()->SizeDelta();
    game::StockPiecePresenter::Resharpen({slot}, *vatican, false, 1);
    const Vector2 own = slot->GetRectTransform()->SizeDelta();
    EXPECT_LT(own.x, padded.x / 4);
    EXPECT_LT(own.y, padded.y / 4);
    game::StockPiecePresenter::Resharpen({slot}, *vatican, false, 8);
    ASSERT_TRUE(slot->Sprite());
    EXPECT_NEAR(slot->Sprite()->Size().x, own.x * 8, 2);
    EXPECT_NEAR(slot->Sprite()->Size().y, own.y * 8, 2);
    EXPECT_EQ(slot->GetRectTransform()->SizeDelta(), own) << "the slot keeps its size in the piece";
}

}  // namespace
}  // namespace puzzle_test
