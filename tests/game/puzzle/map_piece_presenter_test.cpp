/*
 * Tests single map pieces taken from a loaded scene: identity, hit area, texts, lighting and the
 * image copies made for the tray and for dragging. A test fetches a piece by its node name,
 * changes the piece, its map or the language, and reads the result from the UI components. Where
 * the scene lacks something, such as extra front images or a child mark, the test builds it under
 * Canvas or under the piece. Slots supplies the empty images that the copying methods write into.
 */
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/image.h"
#include "game/puzzle/map_presenter.h"
#include "tests/support/scene_fixture.h"

namespace puzzle_test {
namespace {

using namespace engine;
using engine::testing::SceneTest;

using game::MapPiecePresenter;
using game::MapPresenter;

// The scene is loaded in the constructor, which gtest runs anew for each test, so changes to
// pieces do not carry over through the scene.
class PieceTest : public SceneTest {
  protected:
    PieceTest() {
        Load("map_scene.json");
        map = Get<MapPresenter>("Canvas/MapArea/View/Content/Map");
    }
    // Relies on the scene naming each piece's node after its id, the same rule that ID() reads.
    MapPiecePresenter* Piece(int id) {
        return Get<MapPiecePresenter>("Canvas/MapArea/View/Content/Map/Pieces/" + std::to_string(id));
    }
    // A row of `n` image slots under a new node.
    std::vector<engine::UiImage*> Slots(int n) {
        Node* holder = Find("Canvas")->CreateChild("Slots");
        std::vector<engine::UiImage*> slots;
        for (int i = 0; i < n; ++i) slots.push_back(holder->CreateChild("S")->AddComponent<engine::UiImage>());
        return slots;
    }
    MapPresenter* map = nullptr;
};

// The whole name has to be digits: "12x" and "1.5" give -1, not 12 or 1. Because the first
// successful parse is kept, a node must have its final name before ID() is first asked.
TEST_F(PieceTest, IdIsTheNodeNameAsADecimalNumber) {
    const std::pair<const char*, int> cases[] = {{"12", 12}, {"0", 0}, {"x12", -1}, {"12x", -1}, {"", -1}, {"1.5", -1}};
    for (auto [name, id] : cases) {
        auto* piece = Find("Canvas")->CreateChild(name)->AddComponent<MapPiecePresenter>();
        EXPECT_EQ(piece->ID(), id) << name;
    }
    auto* piece = Find("Canvas")->CreateChild("x")->AddComponent<MapPiecePresenter>();
    EXPECT_EQ(piece->ID(), -1);
    piece->GetNode()->SetName("7");  // parsed again while it does not parse, then kept
    EXPECT_EQ(piece->ID(), 7);
    piece->GetNode()->SetName("8");
    EXPECT_EQ(piece->ID(), 7);
}

TEST_F(PieceTest, ContainsIsHalfOpen) {
    // The box therefore covers x from -400 up to but not including -200, and y from 150 up to but
    // not including 350. With half-open boxes, a point on an edge shared by two neighbours belongs
    // to just one of them.
    MapPiecePresenter* alder = Piece(0);  // 200 x 200 at (-300, 250)
    const std::pair<engine::Vector2, bool> cases[] = {
        {{-400, 250}, true},  {{-300, 150}, true},  {{-400, 150}, true},  // left, bottom edges in
        {{-200, 250}, false}, {{-300, 350}, false},                       // right, top edges out
        {{-200.01f, 349.99f}, true}, {{-401, 250}, false},
    };
    for (auto [p, inside] : cases) EXPECT_EQ(alder->Contains(p, false), inside) << p.x << "," << p.y;
}

TEST_F(PieceTest, NamesReadingAndFontSizesFollowTheLanguage) {
    MapPiecePresenter* piece = Piece(3);
    EXPECT_EQ(piece->GetNameMain(), "Dogwood");  // no language chosen yet: the fallback
    EXPECT_EQ(piece->GetNameMain("ja"), "水木");
    EXPECT_EQ(piece->GetNameSub(), "East");
    EXPECT_EQ(piece->GetNameSub("ja"), "");  // the sub name has no Japanese child
    piece->Initialize();
    EXPECT_EQ(piece->GetNameMainChild(), "");
    EXPECT_EQ(piece->NameMainFontSize(), 28);

    // The language is set through a static call and not on the piece, so Initialize runs again
    // before the reading and its font size are checked.
    game::LocalizeScript::SetLanguageCode("ja");
    piece->Initialize();
    EXPECT_EQ(piece->GetNameMain(), "水木");
    EXPECT_EQ(piece->GetNameMainChild(), "みずき");
    EXPECT_EQ(piece->NameMainChildFontSize(), 16);
    // The page id keeps its "en" part although the language is now Japanese.
    EXPECT_EQ(piece->GetWikipediaPageID(), "en,1003");
}

TEST_F(PieceTest, LightingSwapsColoursAndSetterStates) {
    MapPiecePresenter* piece = Piece(1);
    auto* image = piece->MainImage();
    // Shares the texture of the current sprite but is a separate object, so the comparisons below
    // tell the two states apart by pointer.
    const auto lit = std::make_shared<engine::Sprite>(image->Sprite()->GetImageTexture());
    game::SetterImage* front = piece->GetPieceImagesFront()[0].Get();
    auto sprites = front->Sprites();
    // Entry 1 is the sprite shown when the piece is lit, which TurnOn proves below; the setter
    // must already hold at least two entries.
    sprites[1] = lit;
    front->SetSprites(std::move(sprites));
    // Brings the piece to a known unlit state before TurnOn is tried.
    piece->Reset(true, false, false);
    EXPECT_EQ(image->Color(), map->GetColors()->PieceOff);
    EXPECT_NE(image->Sprite(), lit);
    piece->TurnOn();
    EXPECT_EQ(image->Color(), map->GetColors()->PieceOn);
    EXPECT_EQ(image->Sprite(), lit);
    EXPECT_TRUE(piece->NameMainFront()->GetNode()->ActiveSelf());
    piece->SetPiece(false, true);
    EXPECT_FALSE(image->Enabled());
    EXPECT_TRUE(piece->GetPieceImagesFront()[0]->GetNode()->ActiveSelf());  // only the image is off
}

TEST_F(PieceTest, CopyImagesFillsSlotsLastImageFirstCentredAndHidesTheRest) {
    // Three front images on Cedar: the fixture's one plus two more.
    MapPiecePresenter* piece = Piece(2);
    Node* holder = piece->GetNode();
    // Adds one more front image to the piece. The list is copied, extended and set back, and both
    // states of the setter share one sprite, so the sprite expected in a slot does not depend on
    // whether the piece is lit.
    auto add = [&](engine::Vector2 pos, engine::Vector2Int size) {
        Node* n = holder->CreateChild("Extra");
        n->GetRectTransform()->SetAnchoredPosition(pos);
        n->AddComponent<engine::UiImage>();
        auto* setter = n->AddComponent<game::SetterImage>();
        auto sprite = engine::Sprite::Generate({engine::SpriteShape::Kind::RoundedRect, size});
        setter->SetSprites({sprite, sprite});
        auto fronts = piece->GetPieceImagesFront();
        fronts.push_back(setter);
        piece->SetPieceImagesFront(std::move(fronts));
        return sprite;
    };
    auto fronts = piece->GetPieceImagesFront();
    // The front list becomes Cedar's own image, null, second, third. Three images reach the slots,
    // so the null must not use one up.
    fronts.push_back(nullptr);  // empty entries are skipped
    piece->SetPieceImagesFront(std::move(fronts));
    const auto second = add({350, 250}, {40, 40});
    const auto third = add({150, 300}, {20, 60});

    auto slots = Slots(4);
    // Slot 3 gets a sprite beforehand, so that finding it empty afterwards proves it was cleared
    // and not merely left alone.
    slots[3]->SetSprite(third);
    piece->CopyImages(slots, false);
    // Bounds: x from 130 (third) to 370 (first's 240-wide box ends at 370), y from 130 to 370.
    EXPECT_EQ(slots[0]->Sprite(), third);
    EXPECT_EQ(slots[1]->Sprite(), second);
    // Positions are relative to the centre of the bounds, (250, 250): the third image at (150,
    // 300) lands at (-100, 50) and the second at (350, 250) lands at (100, 0).
    EXPECT_EQ(slots[0]->GetRectTransform()->AnchoredPosition(), engine::Vector2(-100, 50));
    EXPECT_EQ(slots[1]->GetRectTransform()->AnchoredPosition(), engine::Vector2(100, 0));
    EXPECT_EQ(slots[2]->GetRectTransform()->AnchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(slots[2]->GetRectTransform()->SizeDelta(), engine::Vector2(240, 240));
    EXPECT_FALSE(slots[3]->GetNode()->ActiveSelf());
    EXPECT_EQ(slots[3]->Sprite(), nullptr);
}

TEST_F(PieceTest, ChildMarkFollowsThePieceAndTheMapsGenericSprite) {
    MapPiecePresenter* piece = Piece(0);
    auto own = Find("Canvas")->CreateChild("Child")->AddComponent<engine::UiImage>();
    own->SetSprite(engine::Sprite::Generate({engine::SpriteShape::Kind::Circle, {30, 30}}));
    own->GetRectTransform()->SetAnchoredPosition({5, 6});
    own->GetRectTransform()->SetSizeDelta({30, 30});
    piece->SetChildImage(own);
    // One slot serves all the steps, so each call also has to replace or clear what the one before
    // it left.
    auto slot = Slots(1)[0];

    piece->SetImageChildInDrag(slot);  // the piece's own mark
    EXPECT_EQ(slot->Sprite(), own->Sprite());
    EXPECT_EQ(slot->GetRectTransform()->AnchoredPosition(), engine::Vector2(5, 6));
    piece->SetImageChildInStock(slot);  // the map does not show marks in the stock
    EXPECT_EQ(slot->Sprite(), nullptr);
    EXPECT_EQ(slot->GetRectTransform()->SizeDelta(), engine::Vector2(1, 1));

    auto generic = engine::Sprite::Generate({engine::SpriteShape::Kind::Star, {24, 24}});
    // With the flag set, the stock shows this generic sprite in place of the piece's own mark, and
    // the slot takes the sprite's 24 by 24 size instead of the mark's 30 by 30.
    map->MutableStockPieceChild() = {generic, {0, 0}, true};
    piece->SetImageChildInStock(slot);
    EXPECT_EQ(slot->Sprite(), generic);
    EXPECT_EQ(slot->GetRectTransform()->SizeDelta(), engine::Vector2(24, 24));

    piece->SetChildImageInStock(false);  // never a mark, whatever the map says
    piece->SetImageChildInStock(slot);
    EXPECT_EQ(slot->Sprite(), nullptr);
    piece->SetImageChildInDrag(slot);
    EXPECT_EQ(slot->Sprite(), nullptr);
}

}  // namespace
}  // namespace puzzle_test
