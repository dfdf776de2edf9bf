// A scripted play of the fixture map through real pointer events, drawn offscreen: one piece
// placed right, one dropped on its neighbour and sent back, a pinch, and taps walking through the
// three stacked regions. Each step is saved as a picture (puzzle-play/*.png in the test's
// working directory) and checked at the pixels that show it.

#include <filesystem>

#include "engine/render/offscreen_renderer.h"
#include "engine/ui/ui_renderer.h"
#include "tests/game/puzzle/play_fixture.h"

namespace puzzle_test {
namespace {

using engine::Color;
using engine::Vector2;

class ScriptedPlay : public PlayTest {
  protected:
    ScriptedPlay() {
        std::filesystem::create_directories(shots);
        Fill();
        // The game flow's map taps: select the piece under the finger, walking through a stack.
        // Selecting resets every region's look, so placed regions are lit again.
        drag->OnArrivedMap()
            .Subscribe([this](game::StockPiecePresenter* p) { placed.push_back(p->GetMapPiece()); })
            .AddTo(subs);
        view->OnTap()
            .Subscribe([this](Vector2 screen) {
                Vector2 local;
                if (!map->GetRectTransform()->ScreenPointToLocalPoint(screen, local)) return;
                selected = map->GetNearestPiece(local, selected, true, 0);
                map->SelectPiece(selected, false);
                for (game::MapPiecePresenter* region : placed) region->TurnOn();
            })
            .AddTo(subs);
    }
    engine::Image Shot(const std::string& name) {
        ui.RenderFrame(engine.GetScene());
        renderer.SavePng(shots / (name + ".png"));
        return renderer.Frame();
    }
    static bool Near(engine::Rgba8 p, Color c) {
        auto d = [](std::uint8_t a, float b) { return std::abs(a - b * 255) <= 12; };
        return d(p.r, c.r) && d(p.g, c.g) && d(p.b, c.b);
    }
    // Pixel at a screen point (y up) of the picture (rows from the top).
    static engine::Rgba8 At(const engine::Image& image, Vector2 screen) {
        return image.GetPixel(static_cast<int>(screen.x), image.Height() - 1 - static_cast<int>(screen.y));
    }

    std::filesystem::path shots = std::filesystem::current_path() / "puzzle-play";
    engine::OffscreenRenderer renderer{1080, 1920};
    engine::UiRenderer ui{renderer};
    game::MapPiecePresenter* selected = nullptr;
    std::vector<game::MapPiecePresenter*> placed;
};

TEST_F(ScriptedPlay, PlaceReturnPinchAndCycleThroughAStack) {
    const game::MapColor& colors = *map->GetColors();
    const Vector2 alder = ScreenOf(Region(0)), birch = ScreenOf(Region(1));
    engine::Image start = Shot("1-start");
    EXPECT_TRUE(Near(At(start, alder), colors.PieceOff));
    EXPECT_TRUE(Near(At(start, ScreenOf(StockOf(0)) - Vector2(80, 0)), colors.PieceOn));  // a tile's edge

    // Alder onto its own region: it glides in and the region lights.
    DragTo(0, ScreenOf(StockOf(0)), alder + Vector2(30, -20));
    engine::Image placed = Shot("2-placed");
    EXPECT_EQ(drops, (std::vector<bool>{true}));
    EXPECT_TRUE(Near(At(placed, alder), colors.PieceOn));
    EXPECT_FALSE(StockOf(0)->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(StockOf(1)->AnchoredPosition().x, 100);  // the row closed up

    // Birch onto Alder, its neighbour: a wrong drop that flies back to the tray.
    in.TouchDown(1, ScreenOf(StockOf(1)));
    Frame();
    in.TouchMove(1, ScreenOf(StockOf(1)) + Vector2(0, 100));
    Frame();
    // On its way it passes an unplaced region, over which it is drawn in the lit colour.
    const Vector2 passing = ScreenOf(Region(2));
    in.TouchMove(1, passing);
    Frame();
    engine::Image carried = Shot("3-carried");
    EXPECT_TRUE(Near(At(carried, passing), colors.PieceOn));
    in.TouchMove(1, alder);
    Frame();
    in.TouchUp(1);
    Frame();
    Wait(0.4);
    engine::Image back = Shot("4-returned");
    EXPECT_EQ(drops, (std::vector<bool>{true, false}));
    EXPECT_EQ(returned.size(), 1u);
    EXPECT_TRUE(Near(At(back, birch), colors.PieceOff));
    EXPECT_TRUE(Near(At(back, ScreenOf(StockOf(1)) - Vector2(80, 0)), colors.PieceOn));

    // A pinch about the stack zooms in there.
    const Vector2 centre = ScreenOf(Region(4));
    in.TouchDown(0, centre - Vector2(60, 0)).TouchDown(1, centre + Vector2(60, 0));
    Frame();
    for (int i = 1; i <= 10; ++i) {
        in.TouchMove(0, centre - Vector2(60.0f + 6 * i, 0)).TouchMove(1, centre + Vector2(60.0f + 6 * i, 0));
        Frame();
    }
    in.TouchUp(0).TouchUp(1);
    Frame();
    Wait(0.5);
    EXPECT_GT(view->ContentScale(), 1.3f);
    Shot("5-pinched");

    // Taps on the stack walk Cedar, Dogwood, Elm, Cedar: each lit in turn.
    const std::vector<int> expected{2, 3, 4, 2};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        in.Tap(0, ScreenOf(Region(4)));
        Frame(3);
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->ID(), expected[i]);
        engine::Image image = Shot("6-stack-" + std::to_string(i + 1));
        // Each region's own ring (inside it, outside the next smaller one) shows its lighting.
        const Vector2 ring[] = {ScreenOf(Region(2)) + Vector2(0, 100 * view->ContentScale()),
                                ScreenOf(Region(3)) + Vector2(0, 60 * view->ContentScale()),
                                ScreenOf(Region(4)) - Vector2(32, 32) * view->ContentScale()};
        for (int id = 2; id <= 4; ++id) {
            SCOPED_TRACE(id);
            const engine::Rgba8 p = At(image, ring[id - 2]);
            EXPECT_EQ(Near(p, colors.PieceOn), id == expected[i]);
            EXPECT_EQ(Near(p, colors.PieceOff), id != expected[i]);
        }
        const Vector2 alderEdge = ScreenOf(Region(0)) + Vector2(100 * view->ContentScale() - 20, 0);
        EXPECT_TRUE(Near(At(image, alderEdge), colors.PieceOn));  // still placed
        Wait(1.1);  // past the double-tap window
    }
}

}  // namespace
}  // namespace puzzle_test
