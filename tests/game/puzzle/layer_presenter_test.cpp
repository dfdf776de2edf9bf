// Layer dimming on the fixture play screen: selecting or lifting a region dims the front layers
// below its own and the back layers above it; placing it, returning it or unselecting restores
// every layer.

#include <gtest/gtest.h>

#include "game/puzzle/layer_presenter.h"
#include "tests/game/puzzle/play_fixture.h"

namespace puzzle_test {
namespace {

class LayerTest : public PlayTest {
  protected:
    LayerTest() {
        Fill();
        engine::Node* node = engine.GetScene().CreateRoot("Layers");
        node->SetActive(false);
        std::vector<engine::Ref<engine::CanvasGroup>> front, back;
        for (int i = 0; i < 5; ++i) front.emplace_back(node->CreateChild("F")->AddComponent<engine::CanvasGroup>());
        for (int i = 0; i < 8; ++i) back.emplace_back(node->CreateChild("B")->AddComponent<engine::CanvasGroup>());
        layers = node->AddComponent<game::LayerPresenter>();
        layers->SetMap(map);
        layers->SetDragPiece(drag);
        layers->SetLayers(front, back);
        // Fewer alphas than groups: the groups beyond them stay opaque.
        layers->SetAlphas({0.2f, 0.3f, 0.4f}, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.7f});
        const game::TweenSetting quick{0, 0.1f, tween::Ease::Linear};
        layers->SetSettings(quick, quick, quick);
        front[2]->SetAlpha(0.1f);  // enabling starts every layer opaque
        node->SetActive(true);
        Frame();
        this->front = front;
        this->back = back;
    }
    static std::vector<float> Alphas(const std::vector<engine::Ref<engine::CanvasGroup>>& groups) {
        std::vector<float> a;
        for (const auto& g : groups) a.push_back(std::round(g->Alpha() * 100) / 100);
        return a;
    }

    game::LayerPresenter* layers = nullptr;
    std::vector<engine::Ref<engine::CanvasGroup>> front, back;
};

TEST_F(LayerTest, ASelectedOrLiftedRegionDimsTheLayersAroundItsOwnUntilItIsDone) {
    const std::vector<float> opaqueFront(5, 1.0f), opaqueBack(8, 1.0f);
    EXPECT_EQ(Alphas(front), opaqueFront);

    // Region 3 lies on layer 5 of both sides.
    map->SelectPiece(Region(3), false);
    Wait(0.2);
    EXPECT_EQ(Alphas(front), (std::vector<float>{0.2f, 0.3f, 0.4f, 1, 1}));
    EXPECT_EQ(Alphas(back), (std::vector<float>{1, 1, 1, 1, 1, 1, 0.6f, 0.7f}));
    map->SelectPiece(nullptr, false);
    Wait(0.2);
    EXPECT_EQ(Alphas(front), opaqueFront);
    EXPECT_EQ(Alphas(back), opaqueBack);

    // A region of layer 0 dims nothing in front, and every back layer above it.
    map->SelectPiece(Region(0), false);
    Wait(0.2);
    EXPECT_EQ(Alphas(front), opaqueFront);
    EXPECT_EQ(Alphas(back), (std::vector<float>{1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.7f}));
    map->SelectPiece(nullptr, false);
    Wait(0.2);

    // Lifted from the tray and placed: dimmed while in hand, restored on arrival.
    game::StockPiecePresenter* piece = StockOf(3);
    in.TouchDown(0, ScreenOf(piece));
    Frame();
    in.TouchMove(0, ScreenOf(piece) + engine::Vector2{0, 100});
    Wait(0.2);
    ASSERT_EQ(lifts.size(), 1u);
    EXPECT_EQ(Alphas(front), (std::vector<float>{0.2f, 0.3f, 0.4f, 1, 1}));
    in.TouchMove(0, ScreenOf(Region(3)));
    Frame();
    in.TouchUp(0);
    Wait(0.6);
    ASSERT_EQ(drops, std::vector<bool>{true});
    EXPECT_EQ(Alphas(front), opaqueFront);
}

}  // namespace
}  // namespace puzzle_test
