// The dragged piece on the fixture play screen: lifting, cancelling, the drop judgement against
// the region's own centre, and the glides.

#include <cmath>

#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "tests/game/puzzle/play_fixture.h"

namespace puzzle_test {
namespace {

using engine::Vector2;
using game::DragPiece;
using State = DragPiece::StateEnum;

class DragTest : public PlayTest {
  protected:
    DragTest() { Fill(); }
    // Presses the stock piece of region `id` with finger 0 and keeps it down.
    game::StockPiecePresenter* Press(int id) {
        game::StockPiecePresenter* p = StockOf(id);
        stock->MoveTo(p);  // into view: pieces scrolled out take no touches
        Wait(0.6);
        pressAt = ScreenOf(p);
        in.TouchDown(0, pressAt);
        Frame();
        return p;
    }
    void MoveBy(Vector2 d) {
        in.TouchMove(0, pressAt + d);
        Frame();
    }
    // Puts the dragged piece's centre on `screen` (the finger offset is zero).
    void HoldAt(Vector2 screen) {
        in.TouchMove(0, screen);
        Frame();
    }
    // The dragged piece's state after pressing piece `id` and moving by `move`; then lets go.
    State StateAfterMove(int id, Vector2 move) {
        Press(id);
        MoveBy(move);
        const State after = drag->State();
        in.TouchUp(0);
        Frame();
        Wait(0.4);
        return after;
    }
    Vector2 pressAt;
};

TEST_F(DragTest, ReleasingBeforeTheLiftCancelsAndReturnsThePieceAtOnce) {
    game::StockPiecePresenter* p = Press(0);
    EXPECT_EQ(drag->State(), State::Stock);
    EXPECT_FLOAT_EQ(p->CanvasGroup()->Alpha(), 0);
    MoveBy({0, 63});
    in.TouchUp(0);
    Frame();
    EXPECT_EQ(drops, (std::vector<bool>{false}));
    EXPECT_EQ(returned, (std::vector<game::StockPiecePresenter*>{p}));
    EXPECT_TRUE(lifts.empty());
    EXPECT_EQ(drag->State(), State::Idle);
    EXPECT_FLOAT_EQ(p->CanvasGroup()->Alpha(), 1);
    EXPECT_FLOAT_EQ(drag->Group()->Alpha(), 0);
}

TEST_F(DragTest, SidewaysTravelBeyondTheCancelDistanceCancelsAndTheLiftDistanceLifts) {
    struct Case {
        Vector2 move;
        State after;
    };
    const Case cases[] = {{{128, 0}, State::Stock}, {{-129, 0}, State::Idle}, {{0, 64}, State::Map},
                          {{0, 63.5f}, State::Stock}};
    for (const Case& c : cases)
        EXPECT_EQ(StateAfterMove(1, c.move), c.after) << c.move.x << "," << c.move.y;
    EXPECT_EQ(lifts.size(), 1u);
}

// The distances are canvas units: on a screen drawn at half the size, half the pixels.
TEST_F(DragTest, LiftAndCancelDistancesFollowTheCanvasScale) {
    engine::Screen::SetSize(540, 960);
    Find("Canvas")->GetComponent<engine::Canvas>()->SetScaleFactor(0.5f);
    Frame();
    struct Case {
        Vector2 move;  // pixels
        State after;
    };
    const Case cases[] = {{{64, 0}, State::Stock}, {{-65, 0}, State::Idle}, {{0, 32}, State::Map},
                          {{0, 31.5f}, State::Stock}};
    for (const Case& c : cases)
        EXPECT_EQ(StateAfterMove(1, c.move), c.after) << c.move.x << "," << c.move.y;
}

TEST_F(DragTest, DropIsJudgedAgainstItsOwnRegionOnly) {
    // Tolerance of set 0: 0.4 of the piece's size, clamped to 12..80 map units.
    struct Case {
        int piece;
        Vector2 offset;  // from its own region's centre, in screen pixels at zoom 1
        bool correct;
    };
    const Case cases[] = {
        {0, {0, 0}, true},    {0, {80, 0}, true},    {0, {81, 0}, false},  // Alder, 200 wide: T = 80
        {0, {200, 0}, false},                                              // on its neighbour Birch
        {5, {11.5f, 0}, true}, {5, {12.5f, 0}, false},                     // tiny Fir: the minimum, 12
        {5, {16, 0}, false},                                               // on its tiny neighbour Gum
        {4, {0, 32}, true},   {4, {0, 33}, false},                         // Elm, 80: T = 32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.piece << " +" << c.offset.x << "," << c.offset.y);
        Press(c.piece);
        MoveBy({0, 100});
        HoldAt(ScreenOf(Region(c.piece)) + c.offset);
        EXPECT_EQ(drag->HitTest(), c.correct);
        in.TouchUp(0);  // let it go far away so the tray keeps every piece
        Frame();
        Wait(0.4);
        if (c.correct) {
            Fill();  // a correct drop removed it: a full tray again
            game->placed = 0;
        }
    }
}

TEST_F(DragTest, AQuickReleaseIsJudgedWhereTheFingerLeftTheScreen) {
    // The release comes in the same frame as the last move: no frame holds the piece there.
    struct Case {
        Vector2 held, released;  // from the region's centre, in screen pixels
        bool correct;
    };
    const Case cases[] = {{{300, 200}, {0, 0}, true}, {{0, 0}, {300, 200}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "released at +" << c.released.x << "," << c.released.y);
        drops.clear();
        Press(0);
        MoveBy({0, 100});
        const Vector2 centre = ScreenOf(Region(0));
        HoldAt(centre + c.held);
        in.TouchUp(0, centre + c.released);
        Frame();
        EXPECT_EQ(drops, (std::vector<bool>{c.correct}));
        Wait(0.4);
        if (c.correct) {
            Fill();
            game->placed = 0;
        }
    }
}

TEST_F(DragTest, TheJudgementIsTheSameAtEveryZoom) {
    view->SetContentScale(2, false);
    Frame();
    Press(0);
    MoveBy({0, 100});
    EXPECT_FLOAT_EQ(drag->PieceImage()->GetTransform()->LocalScale().x, 2);
    HoldAt(ScreenOf(Region(0)) + Vector2(160, 0));  // 80 map units at zoom 2
    EXPECT_TRUE(drag->HitTest());
    HoldAt(ScreenOf(Region(0)) + Vector2(162, 0));
    EXPECT_FALSE(drag->HitTest());
}

TEST_F(DragTest, HintMakesEveryDropCorrectAndTheLastPieceIsReported) {
    auto* setter = Find("Canvas/DragLayer")->AddComponent<game::SetterImage>();
    setter->SetColors({engine::Color::Black(), engine::Color::Red(), engine::Color::Green(),
                        engine::Color::Blue(), engine::Color::White()});
    Find("Canvas/DragLayer")->AddComponent<engine::UiImage>()->SetRaycastTarget(false);
    // Reached through the serialized list, as scene data would.
    drag->HitTestParams();
    game->navi = true;
    game->total = 1;
    Press(2);
    MoveBy({0, 100});
    HoldAt({1000, 100});
    in.TouchUp(0);
    Frame();
    EXPECT_EQ(drops, (std::vector<bool>{true}));
    EXPECT_EQ(drag->State(), State::Fit);
    Wait(0.3);
    EXPECT_EQ(drag->State(), State::Idle);
    EXPECT_EQ(game->placed, 1);
    EXPECT_FALSE(StockOf(2)->GetNode()->ActiveSelf());  // left the row
}

TEST_F(DragTest, ACorrectDropGlidesMostOfTheWayAndLightsTheRegion) {
    game::MapPiecePresenter* alder = Region(0);
    Press(0);
    MoveBy({0, 100});
    const Vector2 target = ScreenOf(alder);
    HoldAt(target + Vector2(40, -40));
    in.TouchUp(0);
    Frame();
    ASSERT_EQ(drag->State(), State::Fit);
    const Vector2 dropped = drag->GetTransform()->Position().XY();
    Wait(0.05);
    const Vector2 mid = drag->GetTransform()->Position().XY();
    EXPECT_LT((mid - target).Magnitude(), (dropped - target).Magnitude());
    Wait(0.2);
    EXPECT_EQ(drag->State(), State::Idle);
    EXPECT_EQ(alder->MainImage()->Color(), map->GetColors()->PieceOn);
    EXPECT_TRUE(alder->NameMainFront()->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(stock->Pieces().size(), 7);
}

TEST_F(DragTest, AWrongDropGlidesBackAndThePieceReturnsToTheTray) {
    game::StockPiecePresenter* birch = Press(1);
    MoveBy({0, 100});
    HoldAt(ScreenOf(Region(0)));  // Birch dropped on Alder
    in.TouchUp(0);
    Frame();
    EXPECT_EQ(drag->State(), State::Return);
    Wait(0.1);
    EXPECT_FLOAT_EQ(birch->CanvasGroup()->Alpha(), 0);
    Wait(0.2);
    EXPECT_EQ(returned, (std::vector<game::StockPiecePresenter*>{birch}));
    EXPECT_FLOAT_EQ(birch->CanvasGroup()->Alpha(), 1);
    EXPECT_TRUE(birch->GetNode()->ActiveSelf());
    EXPECT_EQ(Region(0)->MainImage()->Color(), map->GetColors()->PieceOff);
    EXPECT_EQ(game->placed, 0);
}

TEST_F(DragTest, PickingAnotherPieceFinishesAGlidingOneAtOnce) {
    Press(0);
    MoveBy({0, 100});
    HoldAt(ScreenOf(Region(0)));
    in.TouchUp(0);
    Frame();
    ASSERT_EQ(drag->State(), State::Fit);
    drag->Show(StockOf(1));  // as a pick from the tray would
    EXPECT_EQ(game->placed, 1);  // finished as correct
    EXPECT_EQ(Region(0)->MainImage()->Color(), map->GetColors()->PieceOn);
    EXPECT_EQ(drag->GetStockPiece(), StockOf(1));
}

TEST_F(DragTest, AnOutOfRangeParameterSetSelectsTheFirst) {
    drag->SelectHitTestParam(1);
    EXPECT_EQ(drag->HitTestIndex(), 1);
    drag->SelectHitTestParam(7);
    EXPECT_EQ(drag->HitTestIndex(), 0);
    drag->SelectHitTestParam(-1);
    EXPECT_EQ(drag->HitTestIndex(), 0);
}

TEST_F(DragTest, TheBackSideDragsAndJudgesWithTheBackImages) {
    map->SideButton()->SetToggle(true);
    // Birch's back image sits on Alder's place: the back side has its own geometry.
    Region(1)->GetPieceImagesBack()[0]->GetRectTransform()->SetAnchoredPosition({-300, 250});
    Press(1);
    EXPECT_FALSE(drag->PieceImageFront()->ActiveSelf());
    EXPECT_TRUE(drag->PieceImageBack()->ActiveSelf());
    MoveBy({0, 100});
    HoldAt(ScreenOf(Region(0)));
    EXPECT_TRUE(drag->HitTest());
    HoldAt(ScreenOf(Region(1)));  // the front place of Birch is not its back place
    EXPECT_FALSE(drag->HitTest());
}

TEST_F(DragTest, MouseDragsLikeAFinger) {
    game::StockPiecePresenter* p = StockOf(0);
    const Vector2 from = ScreenOf(p);
    in.MouseDown(0, from);
    Frame();
    in.MouseMove({from.x, from.y + 100});
    Frame();
    EXPECT_EQ(drag->State(), State::Map);
    in.MouseMove(ScreenOf(Region(0)));
    Frame();
    in.MouseUp(0, ScreenOf(Region(0)));
    Frame();
    EXPECT_EQ(drops, (std::vector<bool>{true}));
}

}  // namespace
}  // namespace puzzle_test
