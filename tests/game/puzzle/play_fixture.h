#pragma once
// The fixture play screen (data/play_scene.json): the fixture map in its pan-and-zoom view, the
// tray along the bottom and the drag layer, set up for play as the game flow does it, with a
// stand-in for the game flow that starts a drag on every pick.

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "game/puzzle/drag_piece.h"
#include "game/puzzle/map_presenter.h"
#include "game/puzzle/stock_presenter.h"
#include "rx/composite_disposable.h"
#include "tests/support/scene_fixture.h"

namespace puzzle_test {

// What the game flow answers: the hint toggle and the placed-piece count.
struct FakeGame : engine::Component, game::IDragPieceGame {
    bool navi = false;
    int placed = 0;
    int total = 0;
    bool NaviState() const override { return navi; }
    bool IsCompleted() const override { return placed >= total; }
};

class PlayTest : public engine::testing::SceneTest {
  protected:
    PlayTest() {
        Load("play_scene.json");
        map = Get<game::MapPresenter>("Canvas/MapArea/View/Content/Map");
        stock = Get<game::StockPresenter>("Canvas/Stock");
        drag = Get<game::DragPiece>("Canvas/DragLayer/Drag");
        view = map->MapScrollRect();
        game = Find("Canvas")->AddComponent<FakeGame>();
        drag->SetGame(game);

        map->Reset(true, true, false, false);
        map->SetColor(false);
        stock->Initialize();
        drag->Initialize();
        stock->OnSelectedPiece()
            .Subscribe([this](game::StockPiecePresenter* piece) {
                if (!piece) return;
                piece->Hide();
                drag->Show(piece);
            })
            .AddTo(subs);
        drag->OnArrivedMap().Subscribe([this] { ++game->placed; }).AddTo(subs);
        drag->OnDropped().Subscribe([this](bool hit) { drops.push_back(hit); }).AddTo(subs);
        drag->OnLift().Subscribe([this](game::MapPiecePresenter* p) { lifts.push_back(p); }).AddTo(subs);
        drag->OnArrivedStock().Subscribe([this](game::StockPiecePresenter* p) { returned.push_back(p); }).AddTo(subs);
        Frame();
    }
    // Fills the tray with the enabled regions in order.
    void Fill(bool visibleName = true, bool study = false) {
        std::vector<game::MapPiecePresenter*> pieces = map->GetEnabledPieces();
        game->total = static_cast<int>(pieces.size());
        stock->SetPieces(pieces, visibleName, study, 0.5f, 24);
        stock->Show(true, true);
        Frame(2);
    }
    game::MapPiecePresenter* Region(int id) {
        for (const auto& p : map->Pieces())
            if (p->ID() == id) return p.Get();
        ADD_FAILURE() << "no region " << id;
        return nullptr;
    }
    game::StockPiecePresenter* StockOf(int id) {
        for (const auto& p : stock->Pieces())
            if (p && p->GetMapPiece() == Region(id)) return p.Get();
        ADD_FAILURE() << "no stock piece for " << id;
        return nullptr;
    }
    // Screen point of a stock piece's centre, and of a region's centre on the map now.
    engine::Vector2 ScreenOf(game::StockPiecePresenter* p) { return p->GetTransform()->Position().XY(); }
    engine::Vector2 ScreenOf(game::MapPiecePresenter* r) { return r->GetImagesWorldPosition(false).XY(); }

    // Finger `id` presses `from`, lifts the piece straight up, travels to `to` in `steps` moves
    // and lets go there; then the glide runs out.
    void DragTo(int id, engine::Vector2 from, engine::Vector2 to, int steps = 8) {
        in.TouchDown(id, from);
        Frame();
        const engine::Vector2 lifted{from.x, from.y + 100};
        in.TouchMove(id, lifted);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            in.TouchMove(id, lifted + (to - lifted) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frame();
        }
        in.TouchUp(id);
        Frame();
        Wait(0.4);
    }

    game::MapPresenter* map = nullptr;
    game::StockPresenter* stock = nullptr;
    game::DragPiece* drag = nullptr;
    game::ScrollRectOriginal* view = nullptr;
    FakeGame* game = nullptr;
    std::vector<bool> drops;
    std::vector<game::MapPiecePresenter*> lifts;
    std::vector<game::StockPiecePresenter*> returned;
    rx::CompositeDisposable subs;
};

}  // namespace puzzle_test
