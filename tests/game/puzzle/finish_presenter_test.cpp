/*
 * Tests the finish overlay over a fake footer whose height is set by hand. Show first waits, then
 * reveals the quit layer and calls for the footer's banner; from then on the layer follows the
 * footer's height until Hide.
 */
#include "game/puzzle/finish_presenter.h"

#include <gtest/gtest.h>

#include "tests/support/scene_fixture.h"
#include "tests/support/screen_frame_fakes.h"

namespace {

using namespace engine;

class FinishTest : public engine::testing::SceneTest {};

TEST_F(FinishTest, ContinueButtonRisesWithTheFooter) {
    Node* canvas = AddCanvas();
    auto* footer = canvas->CreateChild("Footer")->AddComponent<game::testing::FakeScreenFooter>();
    Node* overlay = canvas->CreateChild("Finish");
    Node* layer = overlay->CreateChild("QuitLayer");
    overlay->SetActive(false);
    auto* finish = overlay->AddComponent<game::FinishPresenter>();
    finish->SetParts({.quitLayer = layer->GetRectTransform()});
    finish->SetFooter(footer);

    finish->Show([] {});
    Wait(1.0);
    EXPECT_EQ(footer->showAd, 0);
    EXPECT_FALSE(layer->ActiveSelf());
    // 2.1 s in all, so the reveal falls between 1.0 and 2.1 s after Show.
    Wait(1.1);
    EXPECT_EQ(footer->showAd, 1) << "the footer rises with its banner";
    EXPECT_TRUE(layer->ActiveSelf());
    // The layer keeps 144 above the footer: 150 gives 294, 260 gives 404.
    EXPECT_FLOAT_EQ(layer->GetRectTransform()->AnchoredPosition().y, 150 + 144);
    footer->height.SetValue(260);  // a banner arriving late
    EXPECT_FLOAT_EQ(layer->GetRectTransform()->AnchoredPosition().y, 260 + 144);

    finish->Hide();
    footer->height.SetValue(100);
    EXPECT_FLOAT_EQ(layer->GetRectTransform()->AnchoredPosition().y, 260 + 144) << "no longer followed";
}

}  // namespace
