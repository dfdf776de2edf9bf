// The fixture map: seven regions, three of them stacked on front layers 3, 5 and 7 at one
// point (2 Cedar, 3 Dogwood, 4 Elm, largest to smallest) and two tiny neighbours (5, 6).

#include <optional>
#include <vector>

#include "engine/ui/image.h"
#include "game/binding/setter_image.h"
#include "game/puzzle/map_presenter.h"
#include "tests/support/scene_fixture.h"
#include "tween/library.h"

namespace puzzle_test {
namespace {

using namespace engine;
using engine::testing::SceneTest;

using game::MapPiecePresenter;
using game::MapPresenter;

// Records each piece that OnSelect reports, null included, so tests can compare the whole
// sequence. The subscription is made before Reset, so a selection reported by Reset would show up
// in selected too.
class MapTest : public SceneTest {
  protected:
    MapTest() {
        Load("map_scene.json");
        map = Get<MapPresenter>("Canvas/MapArea/View/Content/Map");
        map->OnSelect().Subscribe([this](MapPiecePresenter* p) { selected.push_back(p); }).AddTo(subs);
        map->Reset(true, true, false, false);
    }
    // Searches the full list and not just the enabled pieces, so tests can still reach a piece
    // they have switched off. An unknown id records a failure and returns null.
    MapPiecePresenter* Piece(int id) {
        for (const auto& p : map->Pieces())
            if (p->ID() == id) return p.Get();
        ADD_FAILURE() << "no piece " << id;
        return nullptr;
    }
    // Keeps the order of GetEnabledPieces, so comparisons check the order as well as the set.
    std::vector<int> ActiveIds() {
        std::vector<int> ids;
        for (MapPiecePresenter* p : map->GetEnabledPieces()) ids.push_back(p->ID());
        return ids;
    }
    engine::UiImage* FrontImage(int id) { return Piece(id)->GetPieceImagesFront()[0]->GetComponent<engine::UiImage>(); }

    static constexpr engine::Vector2 kStack{250, 250};
    MapPresenter* map = nullptr;
    std::vector<MapPiecePresenter*> selected;
    // Declared last and so destroyed first, before the selected vector that the subscription
    // writes to.
    rx::CompositeDisposable subs;
};

// With a selection, the key is the distance from its layer modulo 256: layer minus excluded on the
// front, excluded minus layer on the back. Layer 3 after 5 gives -2, which wraps to 254 on the
// front, and 2 on the back. Without a selection the key is the layer itself, negated for the back.
// The smallest key is picked first.
TEST_F(MapTest, LayerKeyOrdersFromTheSelectedLayerAndWrapsAt256) {
    struct Case {
        int layer;
        std::optional<int> excluded;
        bool back;
        int key;
    };
    const Case cases[] = {
        {5, std::nullopt, false, 5}, {5, std::nullopt, true, -5},  // no selection
        {7, 5, false, 2},   {3, 5, false, 254}, {5, 5, false, 0},  // front: upward, wrapping
        {3, 5, true, 2},    {7, 5, true, 254},  {5, 5, true, 0},   // back: downward, wrapping
        {0, 255, false, 1}, {255, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layer << " after " << c.excluded.value_or(-1) << " back " << c.back);
        EXPECT_EQ(MapPresenter::LayerKey(c.layer, c.excluded, c.back), c.key);
    }
}

TEST_F(MapTest, RepeatedTapsOnStackedPiecesCycleThroughThem) {
    MapPiecePresenter* a = Piece(2);
    MapPiecePresenter* b = Piece(3);
    MapPiecePresenter* c = Piece(4);
    EXPECT_EQ(map->GetNearestPiece(kStack, nullptr, true, 0), a);  // lowest front layer first
    // With layer 5 selected, Elm on 7 has key 2 and Cedar on 3 has key 254, so Elm wins. From Elm,
    // Cedar gets 252 and Dogwood 254, which takes the walk back to the lowest layer.
    EXPECT_EQ(map->GetNearestPiece(kStack, b, true, 0), c);
    EXPECT_EQ(map->GetNearestPiece(kStack, c, true, 0), a);
    EXPECT_EQ(map->GetNearestPiece(kStack, a, true, 0), b);

    std::vector<MapPiecePresenter*> walk;
    MapPiecePresenter* current = nullptr;
    // Four taps on three pieces, so that the last one shows the wrap to the start. Each tap passes
    // in the piece picked by the tap before.
    for (int tap = 0; tap < 4; ++tap) {
        current = map->GetNearestPiece(kStack, current, true, 0);
        map->SelectPiece(current, false);
        walk.push_back(current);
    }
    EXPECT_EQ(walk, (std::vector<MapPiecePresenter*>{a, b, c, a}));
    // SelectPiece reports each piece exactly once, in tap order.
    EXPECT_EQ(selected, walk);

    // The back side walks downward from the highest layer.
    map->SideButton()->SetToggle(true);
    EXPECT_EQ(map->GetNearestPiece(kStack, nullptr, true, 0), c);
    EXPECT_EQ(map->GetNearestPiece(kStack, c, true, 0), b);
    // From layer 3 on the back side, layer 7 has key 252 and layer 5 has 254, so the walk wraps to
    // the highest layer.
    EXPECT_EQ(map->GetNearestPiece(kStack, a, true, 0), c);
}

TEST_F(MapTest, NearestByDistanceWithinTheLimitAndSkippingDisabledPieces) {
    // Alder's centre is (-300, 250): 99 units away is in, 100 is out (strictly below).
    EXPECT_EQ(map->GetNearestPiece({-300, 349}, nullptr, false, 10000), Piece(0));
    // The limit is a squared distance: 99 units give 9801, below 10000, while the 101 units here
    // give 10201.
    EXPECT_EQ(map->GetNearestPiece({-300, 351}, nullptr, false, 10000), nullptr);
    // The tiny neighbours: each point picks its own region, never the other.
    EXPECT_EQ(map->GetNearestPiece({-212, -250}, nullptr, true, 0), Piece(5));
    EXPECT_EQ(map->GetNearestPiece({-192, -250}, nullptr, true, 0), Piece(6));
    // Nothing is strictly below a limit of 0, so the hits above come from the piece under the
    // point and not from distance. This point lies on no piece.
    EXPECT_EQ(map->GetNearestPiece({-400, -400}, nullptr, true, 0), nullptr);

    Piece(0)->SetActive(false);
    // The point is Alder's exact centre, so being disabled is the one thing that keeps it from
    // being found.
    EXPECT_EQ(map->GetNearestPiece({-300, 250}, nullptr, false, 10000), nullptr);
}

TEST_F(MapTest, EnablePiecesSwitchesPiecesWithTheirNamesAndImages) {
    // Both ends of the range are included.
    map->EnablePieces(2, 4);
    EXPECT_EQ(ActiveIds(), (std::vector<int>{2, 3, 4}));
    // The name and the front image are nodes of their own, so both are checked for having been
    // switched off along with the piece.
    EXPECT_FALSE(Piece(0)->NameMainFront()->GetNode()->ActiveSelf());
    EXPECT_FALSE(Piece(0)->GetPieceImagesFront()[0]->GetNode()->ActiveSelf());
    EXPECT_TRUE(Piece(3)->NameSub()->GetNode()->ActiveSelf());
    EXPECT_EQ(map->Pieces().size(), 7u);  // disabled pieces stay listed

    // Replaces the enabled set rather than adding to it: 2, 3 and 4 go off again. The result
    // follows the map's own order, not the order of the request.
    map->EnablePieces(std::vector<int>{6, 0});
    EXPECT_EQ(ActiveIds(), (std::vector<int>{0, 6}));
}

TEST_F(MapTest, SelectingLightsAndBlinksOnePieceAndNoneTurnsAllOff) {
    const game::MapColor& colors = *map->GetColors();
    map->SelectPiece(Piece(1), false);
    EXPECT_TRUE(tween::IsTweening(FrontImage(1)->InstanceId()));
    EXPECT_TRUE(Piece(1)->NameMainFront()->GetNode()->ActiveSelf());
    EXPECT_FALSE(Piece(0)->NameMainFront()->GetNode()->ActiveSelf());
    EXPECT_EQ(FrontImage(0)->Color(), colors.PieceOff);
    // Gives the tween time to move the colour away from PieceOn; an immediate check would have
    // nothing to see.
    Wait(0.5);  // blinking toward grey
    EXPECT_NE(FrontImage(1)->Color(), colors.PieceOn);

    // Deselecting in the middle of a blink has to stop the tween and also put the colour back, or
    // the piece would keep a half-blended shade.
    map->SelectPiece(nullptr, false);
    for (MapPiecePresenter* p : map->GetEnabledPieces()) {
        const engine::UiImage* image = p->GetPieceImagesFront()[0]->GetComponent<engine::UiImage>();
        EXPECT_FALSE(tween::IsTweening(image->InstanceId()));
        EXPECT_EQ(image->Color(), colors.PieceOff);
        EXPECT_FALSE(p->NameMainFront()->GetNode()->ActiveSelf());
        EXPECT_FALSE(p->NameSub()->GetNode()->ActiveSelf());
    }
    EXPECT_EQ(selected, (std::vector<MapPiecePresenter*>{Piece(1), nullptr}));

    // A piece that is not enabled is not selected.
    Piece(2)->SetActive(false);
    map->SelectPiece(Piece(2), true);
    // The last entry is already null from the deselection above, so this shows that the disabled
    // piece was not reported.
    EXPECT_EQ(selected.back(), nullptr);
}

TEST_F(MapTest, NameAndChildCommandsReachEveryEnabledPieceButTheExcludedOne) {
    Node* mainRoot = map->NameMainRoot();
    map->VisibleNameMain(false);
    EXPECT_FALSE(mainRoot->ActiveSelf());
    map->VisibleNameMainEachPiece(true, Piece(1));  // reactivates the root first
    EXPECT_TRUE(mainRoot->ActiveSelf());
    // The excluded piece has to end with its name hidden while the others show theirs.
    for (MapPiecePresenter* p : map->GetEnabledPieces())
        EXPECT_EQ(p->NameMainFront()->GetNode()->ActiveSelf(), p != Piece(1)) << p->ID();
    map->VisibleNameSubEachPiece(true, nullptr);
    EXPECT_TRUE(Piece(1)->NameSub()->GetNode()->ActiveSelf());

    map->SetNameMainRoot(nullptr);  // without the root the commands do nothing
    map->VisibleNameMainEachPiece(false, nullptr);
    // Piece 0's name was switched on above, so finding it still active shows that the call with
    // false was ignored.
    EXPECT_TRUE(Piece(0)->NameMainFront()->GetNode()->ActiveSelf());

    auto* child = Find("Canvas")->CreateChild("Mark")->AddComponent<engine::UiImage>();
    Piece(2)->SetChildImage(child);
    map->VisibleChildPiece(false);
    EXPECT_FALSE(child->GetNode()->ActiveSelf());
    map->SetActiveExclusive();
    EXPECT_TRUE(map->GetNode()->ActiveSelf());
}

TEST_F(MapTest, SideToggleDrivesTheSideSettersWhileEnabled) {
    auto* setter = Find("Canvas/MapArea/SideButton")->AddComponent<game::SetterImage>();
    setter->SetColors({engine::Color::Red(), engine::Color::Blue()});
    // The list is copied, extended and set back, so the setters already in the scene stay in it.
    auto sides = map->SetterSide();
    sides.push_back(setter);
    map->SetSetterSide(std::move(sides));
    map->SetEnabled(false);
    map->SetEnabled(true);  // subscribes again, starting with the current side
    auto* image = setter->GetComponent<engine::UiImage>();
    // The first colour is the front side and the second the back. Red appears before any toggle,
    // so subscribing applies the current side at once.
    EXPECT_EQ(image->Color(), engine::Color::Red());
    map->SideButton()->SetToggle(true);
    EXPECT_EQ(image->Color(), engine::Color::Blue());
    map->SetEnabled(false);
    // The toggle returns to the front while the map is disabled; the image staying blue shows that
    // the subscription has ended.
    map->SideButton()->SetToggle(false);
    EXPECT_EQ(image->Color(), engine::Color::Blue());
}

TEST_F(MapTest, FramingAndMovingAPieceIntoTheCentre) {
    game::ScrollRectOriginal* view = map->MapScrollRect();
    map->SetPositionAndScale({10, 20}, {2000, 2000}, {100, 50}, 2);
    EXPECT_EQ(map->Position(), engine::Vector2(10, 20));
    EXPECT_EQ(view->ContentSize(), engine::Vector2(2000, 2000));
    EXPECT_FLOAT_EQ(view->ContentScale(), 2);
    // The content moves opposite to the focus point, multiplied by the scale: -(100, 50) * 2 =
    // (-200, -100).
    EXPECT_EQ(view->ContentPosition(), engine::Vector2(-200, -100));

    map->MoveTo(Piece(0));  // images at (-300, 250), map at (10, 20), scale 2
    // The move is animated, so the target is read only after it has had time to finish.
    Wait(0.6);
    // The piece's place in the content is (10 - 300, 20 + 250) = (-290, 270); negated and doubled,
    // that is (580, -540).
    EXPECT_EQ(view->ContentPosition(), engine::Vector2(580, -540));
    // No expectation follows: the call with null just has to return.
    map->MoveTo(nullptr);
}

TEST_F(MapTest, ColoursTheBaseMapForPlayOrStudy) {
    const game::MapColor& colors = *map->GetColors();
    auto* base = Get<engine::UiImage>("Canvas/MapArea/View/Content/Map/Base");
    auto* viewport = Get<engine::UiImage>("Canvas/MapArea/View");
    map->SetColor(true);
    EXPECT_EQ(base->Color(), colors.BaseStudy);
    map->SetColor(false);
    EXPECT_EQ(base->Color(), colors.BaseGame);
    EXPECT_EQ(viewport->Color(), colors.BackGround);  // the view is its own viewport
    // The first argument decides whether the base image is shown; the fixture's constructor passed
    // true.
    map->Reset(false, true, false, false);
    EXPECT_FALSE(base->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace puzzle_test
