// The tray on the fixture play screen: the row's layout as pieces leave, picks, study raising,
// tabs, the dimmed state and window resizes.

#include <vector>

#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "tests/game/puzzle/play_fixture.h"

namespace puzzle_test {
namespace {

using engine::Node;
using engine::Vector2;
using game::StockPiecePresenter;
using game::StockPresenter;

class StockTest : public PlayTest {
  protected:
    StockTest() {
        stock->OnSelectedPiece().Subscribe([this](StockPiecePresenter* p) { picks.push_back(p); }).AddTo(subs);
    }
    std::vector<game::MapPiecePresenter*> Regions(std::vector<int> ids) {
        std::vector<game::MapPiecePresenter*> out;
        for (int id : ids) out.push_back(Region(id));
        return out;
    }
    float ContentWidth() { return stock->ScrollView()->Content()->GetRect().width; }
    float X(int index) { return stock->Pieces()[static_cast<std::size_t>(index)]->AnchoredPosition().x; }
    void TapPiece(StockPiecePresenter* p) {
        in.Tap(0, ScreenOf(p));
        Frame(2);
    }
    std::vector<StockPiecePresenter*> picks;
};

TEST_F(StockTest, PiecesLineUpAndCloseUpAsTheyLeave) {
    engine.GetScene().FindTemplate("StockPiece")->GetRectTransform()->SetSizeDelta({100, 260});
    stock->SetPieceOffset({10, 0});
    stock->SetPieces(Regions({0, 1, 2}), true, false, 0.5f, 24);
    EXPECT_EQ(std::vector<float>({X(0), X(1), X(2)}), std::vector<float>({60, 160, 260}));
    EXPECT_FLOAT_EQ(ContentWidth(), 300);

    StockPiecePresenter* middle = stock->Pieces()[1].Get();
    stock->RemovePiece(middle);
    EXPECT_FLOAT_EQ(X(2), 160);
    EXPECT_FLOAT_EQ(ContentWidth(), 200);
    EXPECT_EQ(stock->Pieces()[1].Get(), middle);
    EXPECT_FALSE(middle->GetNode()->ActiveSelf());
    stock->RemovePiece(nullptr);
    EXPECT_FLOAT_EQ(ContentWidth(), 200);
}

TEST_F(StockTest, ATrayScrolledToItsEndStaysThereAsPiecesLeave) {
    std::vector<game::MapPiecePresenter*> many;
    for (int round = 0; round < 2; ++round)
        for (auto* r : Regions({0, 1, 2, 3, 4})) many.push_back(r);
    stock->SetPieces(many, true, false, 0.5f, 24);  // 10 x 200 = 2000 wide in a 1080 view
    Frame();
    game::ScrollRectOptimized* view = stock->ScrollView();
    view->SetHorizontalNormalizedPosition(1);
    Frame();
    stock->RemovePiece(stock->Pieces()[9].Get());
    Frame();
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 1, 1e-3);
    EXPECT_FLOAT_EQ(ContentWidth(), 1800);

    view->SetHorizontalNormalizedPosition(0);
    Frame();
    stock->RemovePiece(stock->Pieces()[0].Get());
    Frame();
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0, 1e-3);  // never below the start
}

TEST_F(StockTest, InPlayAPressPicksAtOnceWithItsPointer) {
    Fill();
    StockPiecePresenter* p = StockOf(1);
    in.TouchDown(3, ScreenOf(p));
    Frame();
    EXPECT_EQ(picks, (std::vector<StockPiecePresenter*>{p}));
    EXPECT_EQ(p->EventPointerID(), 3);
    in.TouchUp(3);
    Frame(2);
    EXPECT_EQ(picks.size(), 1u);  // the click adds nothing
}

TEST_F(StockTest, InStudyAClickOrAnUpwardFlickPicksAndPickingTheRaisedPieceLowersIt) {
    subs.Clear();  // no drags in a study stage
    stock->OnSelectedPiece().Subscribe([this](StockPiecePresenter* p) { picks.push_back(p); }).AddTo(subs);
    Fill(true, true);
    StockPiecePresenter* p = StockOf(0);
    EXPECT_EQ(p->PieceImage()->Color(), map->GetColors()->PieceOff);
    TapPiece(p);
    ASSERT_EQ(picks, (std::vector<StockPiecePresenter*>{p}));
    EXPECT_EQ(stock->SelectPiece(p), p);
    Wait(0.2);
    EXPECT_TRUE(p->IsUp());
    EXPECT_FLOAT_EQ(p->AnchoredPosition().y, StockPiecePresenter::kUpHeight);
    EXPECT_EQ(p->PieceImage()->Color(), map->GetColors()->PieceOn);
    EXPECT_EQ(stock->SelectedPiece(), p);
    EXPECT_EQ(stock->SelectPiece(p), nullptr);  // picked again: lowered
    EXPECT_FALSE(p->IsUp());

    // A raised piece is picked by a flick down, a lowered one by a flick up, within 0.3 s.
    StockPiecePresenter* q = StockOf(1);
    const Vector2 at = ScreenOf(q);
    in.TouchDown(0, at);
    Frame();
    in.TouchMove(0, at + Vector2(0, 40));
    Frame();
    in.TouchMove(0, at + Vector2(0, 70));
    Frame();
    EXPECT_EQ(picks.back(), q);
    const std::size_t count = picks.size();
    in.TouchUp(0);
    Frame(2);
    EXPECT_EQ(picks.size(), count);  // once per press

    in.TouchDown(0, at);
    Frame();
    Wait(0.35);
    in.TouchMove(0, at + Vector2(0, 90));  // too late
    Frame();
    in.TouchUp(0);
    Frame();
    EXPECT_EQ(picks.size(), count);
}

TEST_F(StockTest, TabsFollowPicksAndScrollingAndATapAlternatesBetweenItsEnds) {
    Fill();
    stock->SetTabs({{"AB", 20, 0, 1}, {"C", 20, 2, 2}, {"D-G", 20, 3, 6}});
    ASSERT_EQ(stock->Tabs().size(), 3u);
    EXPECT_TRUE(Find("Canvas/Stock/Tabs")->ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Stock/NoTabs")->ActiveSelf());
    EXPECT_EQ(stock->TabSelected(), stock->Tabs()[0].Get());
    EXPECT_TRUE(stock->Tabs()[0]->Button()->Toggle());

    // Scrolling to the end selects the last tab; the single-piece tab is never chosen so.
    game::ScrollRectOptimized* view = stock->ScrollView();
    std::vector<game::StockTabPresenter*> seen;
    for (float x = 0; x <= 1.001f; x += 0.05f) {
        view->SetHorizontalNormalizedPosition(x);
        Frame();
        if (seen.empty() || seen.back() != stock->TabSelected()) seen.push_back(stock->TabSelected());
    }
    EXPECT_EQ(seen.back(), stock->Tabs()[2].Get());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), stock->Tabs()[1].Get()), 0);

    // A pick selects the tab that holds it.
    stock->SelectPieceByMapPiece(Region(2));
    EXPECT_EQ(stock->TabSelected(), stock->Tabs()[1].Get());
    Wait(0.6);

    // Tapping the last tab jumps to its nearer end, then to the other end.
    picks.clear();
    game::StockTabPresenter* last = stock->Tabs()[2].Get();
    last->Button()->SetToggle(false);
    in.Tap(0, last->GetTransform()->Position().XY());
    Frame(2);
    Wait(0.6);
    ASSERT_FALSE(picks.empty());
    EXPECT_EQ(picks.back()->GetMapPiece(), Region(3));
    EXPECT_EQ(stock->TabSelected(), last);

    stock->SetTabs({});
    EXPECT_TRUE(stock->Tabs().empty());
    EXPECT_FALSE(Find("Canvas/Stock/Tabs")->ActiveSelf());
    EXPECT_TRUE(Find("Canvas/Stock/NoTabs")->ActiveSelf());
}

TEST_F(StockTest, ADimmedTrayTakesNoTouches) {
    Fill();
    stock->SetInteractable(false);
    auto* group = Get<engine::CanvasGroup>("Canvas/Stock/Scroll/Content");
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    TapPiece(StockOf(0));
    EXPECT_TRUE(picks.empty());
    stock->SetInteractable(true);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    TapPiece(StockOf(0));
    EXPECT_EQ(picks.size(), 1u);
}

TEST_F(StockTest, TheTrayFollowsTheWindowInPortraitAndLandscape) {
    Fill();
    auto visible = [this] {
        int n = 0;
        for (const auto& p : stock->Pieces())
            if (p->GetComponent<engine::CanvasGroup>()->Alpha() == 1) ++n;
        return n;
    };
    const int portrait = visible();
    EXPECT_EQ(portrait, 6);  // 1080 wide: five and a half pieces of 200
    engine::Screen::SetSize(1920, 1080);
    Frame(2);
    EXPECT_FLOAT_EQ(stock->ScrollView()->ViewRect()->GetRect().width, 1920);
    EXPECT_EQ(visible(), 7);
    // A piece picked in landscape still drags.
    in.TouchDown(0, ScreenOf(StockOf(6)));
    Frame();
    EXPECT_EQ(drag->State(), game::DragPiece::StateEnum::Stock);
    in.TouchUp(0);
    Frame();
}

TEST_F(StockTest, ADisabledTrayDeletesItsPiecesAndTabs) {
    Fill();
    stock->SetTabs({{"All", 20, 0, 6}});
    Node* content = stock->ScrollView()->Content()->GetNode();
    stock->SetEnabled(false);
    EXPECT_TRUE(stock->Pieces().empty());
    EXPECT_TRUE(stock->Tabs().empty());
    Frame();
    EXPECT_EQ(content->ChildCount(), 0u);
    stock->SetEnabled(true);
    stock->SetPieces({}, true, false, 0.5f, 24);  // nothing to show: an empty row
    EXPECT_TRUE(stock->Pieces().empty());
}

TEST_F(StockTest, TheHiddenTrayClearsTheBottomInsetOfTheSafeArea) {
    // A tray of its own, with a safe area that leaves 90 pixels at the bottom.
    engine::Screen::SetSafeArea(engine::Rect{0, 90, 1080, 1830});
    Node* node = Find("Canvas")->CreateChild("OtherTray");
    Node* safeNode = Find("Canvas")->CreateChild("Safe");  // a full-screen panel, as in the game
    safeNode->GetRectTransform()->SetAnchorMin({0, 0});
    safeNode->GetRectTransform()->SetAnchorMax({1, 1});
    safeNode->GetRectTransform()->SetSizeDelta({0, 0});
    auto* safe = safeNode->AddComponent<game::SafeAreaScript>();
    auto* transition = node->AddComponent<game::CanvasTransition>();
    auto* other = node->AddComponent<StockPresenter>();
    other->SetTransitionAndSafeArea(transition, safe);
    other->Initialize();
    Frame(2);
    EXPECT_EQ(transition->HidePosition, Vector2(0, -90));
    engine::Screen::SetSafeArea(engine::Rect{0, 40, 1080, 1880});
    Frame(2);
    EXPECT_EQ(transition->HidePosition, Vector2(0, -40));
}

// The tray lowers while a piece is lifted and comes back to its resting place after either drop.
TEST_F(StockTest, TheTrayComesBackFullyAfterEachDrop) {
    Fill();
    auto* rect = stock->GetRectTransform();
    auto* group = stock->GetComponent<engine::CanvasGroup>();
    auto bottomTop = [](engine::RectTransform* r) {
        const auto c = r->GetWorldCorners();
        return Vector2(c[0].y, c[1].y);
    };
    const Vector2 rest = bottomTop(rect);
    EXPECT_EQ(rest, Vector2(0, 380));
    // At rest every card of the row, with its name, is inside the screen.
    for (const auto& p : stock->Pieces()) {
        EXPECT_GE(bottomTop(p->GetRectTransform()).x, 0);
        EXPECT_GE(bottomTop(p->PieceName()->GetRectTransform()).x, 0);
    }
    auto expectAtRest = [&](const char* after) {
        EXPECT_FALSE(stock->Moving()) << after;
        EXPECT_EQ(bottomTop(rect), rest) << after;
        EXPECT_FLOAT_EQ(group->Alpha(), 1) << after;
    };

    // Lifted: the tray slides down; dropped wrongly, it comes back.
    const Vector2 from = ScreenOf(StockOf(0));
    in.TouchDown(0, from);
    Frame();
    in.TouchMove(0, {from.x, from.y + 100});
    Frame(3);
    EXPECT_TRUE(stock->Moving());
    EXPECT_LT(bottomTop(rect).y, rest.y);
    in.TouchMove(0, ScreenOf(Region(2)));
    Frame();
    in.TouchUp(0);
    Wait(0.6);
    ASSERT_EQ(drops, std::vector<bool>({false}));
    expectAtRest("a wrong drop");

    // Dropped correctly: the piece leaves the row and the tray rests where it was.
    DragTo(0, ScreenOf(StockOf(0)), ScreenOf(Region(0)), 1);
    ASSERT_EQ(drops, std::vector<bool>({false, true}));
    expectAtRest("a correct drop");
}

TEST_F(StockTest, SideAndChildToggleSwitchEveryPiece) {
    Fill();
    map->SideButton()->SetToggle(true);
    for (const auto& p : stock->Pieces()) {
        EXPECT_FALSE(p->PieceFront()->ActiveSelf());
        EXPECT_TRUE(p->PieceBack()->ActiveSelf());
    }
    // Pieces are fitted into their slot: Cedar (240 wide) at half size fits the 200 wide piece.
    EXPECT_FLOAT_EQ(StockOf(2)->PieceFront()->GetTransform().LocalScale().x, 0.5f);
    EXPECT_EQ(StockOf(2)->PieceName()->GetText(), "Cedar");
    EXPECT_FLOAT_EQ(StockOf(2)->PieceName()->GetTransform()->LocalScale().x, 24.0f / 28.0f);
}

TEST_F(StockTest, TrayImagesFitTheirPieceAndSpecksGrowToTheMinimumShare) {
    struct Case {
        Vector2 images;
        float imageScale, minFill, expected;
    };
    // The piece frame is 200 x 260.
    const Case cases[] = {
        {{100, 50}, 1, 0, 1},        // fits as it is
        {{400, 100}, 1, 0.45f, 0.5f},  // too wide: shrunk to fit, never grown
        {{100, 50}, 1, 0.8f, 1.6f},  // half the width: grown to 80 %
        {{10, 10}, 1, 0.45f, 9},     // a speck: grown until it spans 45 % of the width
        {{10, 10}, 0.5f, 0.45f, 9},  // whatever the stage's own image scale
        {{150, 250}, 1, 0.9f, 1},    // already covers 96 % of the height
    };
    Node* holder = engine.GetScene().CreateRoot("Holder");
    Node* slot = holder->CreateChild("S");
    slot->AddComponent<engine::UiImage>();
    for (const Case& c : cases) {
        slot->GetRectTransform()->SetSizeDelta(c.images);
        EXPECT_NEAR(StockPiecePresenter::FitScale(holder, {200, 260}, c.imageScale, c.minFill), c.expected, 1e-4)
            << c.images.x << "x" << c.images.y << " at " << c.imageScale << ", min " << c.minFill;
    }
}
}  // namespace
}  // namespace puzzle_test
