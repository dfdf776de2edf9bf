#include "engine/ui/vector_image.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "rx/main_thread_scheduler.h"
#include "tests/engine/ui/graphics_fixture.h"

namespace engine::testing {
namespace {

class VectorImageTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        zoom = canvasNode->CreateChild("Zoom");
        piece = zoom->CreateChild("Piece");
        auto* rt = piece->GetRectTransform();
        rt->SetSizeDelta({200, 100});
        piece->AddComponent<UiImage>();
        vector = piece->AddComponent<VectorImage>();
        // 100 × 50 shape units drawn on 200 × 100 canvas units: 2 pixels per unit at zoom 1.
        auto shape = std::make_shared<VectorShape>(std::vector<VectorRing>{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}});
        vector->SetShape(shape, VectorStyle{}, 2);
        engine.Step(1.0 / 60);
    }
    // Frames until the worker's result arrived (it is handed over in the next frame's update).
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            engine.Step(1.0 / 60);
            VectorRasterWorker::Instance().WaitIdle();
        }
        engine.Step(1.0 / 60);
    }
    void Zoom(float z) { zoom->GetTransform().SetLocalScale({z, z, 1}); }

    Node* zoom = nullptr;
    Node* piece = nullptr;
    VectorImage* vector = nullptr;
};

TEST_F(VectorImageTest, BaseSpriteAtTheStartingDensityShowsInTheImage) {
    EXPECT_EQ(vector->BaseSprite()->Size().x, 200);
    EXPECT_EQ(piece->GetComponent<UiImage>()->Sprite(), vector->BaseSprite());
    Settle();
    EXPECT_EQ(vector->DetailPixelsPerUnit(), 0) << "no patch while the base is sharp";
}

TEST_F(VectorImageTest, ZoomingInSwapsInASharperPatchWithoutReplacingTheBase) {
    Zoom(3);
    engine.Step(1.0 / 60);
    // The frame that asked for the patch does not wait for it.
    EXPECT_EQ(vector->DetailPixelsPerUnit(), 0);
    Settle();
    // 3 × 2 = 6 pixels per unit rounds up to the next √2 step over 2: 2 · 2^(3/2) ≈ 5.66 < 6 ≤ 8.
    EXPECT_FLOAT_EQ(vector->DetailPixelsPerUnit(), 8);
    EXPECT_EQ(piece->GetComponent<UiImage>()->Sprite(), vector->BaseSprite());
    Node* patch = piece->Find("_detail");
    ASSERT_NE(patch, nullptr);
    EXPECT_TRUE(patch->GetComponent<UiImage>()->Enabled());

    // The patch follows the base's tint, so lit and unlit looks stay one shape.
    piece->GetComponent<UiImage>()->SetColor({1, 0, 0, 1});
    engine.Step(1.0 / 60);
    EXPECT_EQ(patch->GetComponent<UiImage>()->Color(), (Color{1, 0, 0, 1}));

    Zoom(1);
    Settle();
    EXPECT_EQ(vector->DetailPixelsPerUnit(), 0);
    EXPECT_FALSE(patch->GetComponent<UiImage>()->Enabled());
    EXPECT_EQ(vector->DetailBytes(), 0u);
}

TEST_F(VectorImageTest, DeepZoomRastersOnlyWhatIsNearTheScreen) {
    Zoom(40);  // the piece is 8000 canvas units wide, far wider than the screen
    Settle();
    ASSERT_GT(vector->DetailPixelsPerUnit(), 0);
    const std::size_t screen = 1080u * 1920u * 4u;
    EXPECT_LT(vector->DetailBytes(), screen * 4) << "bounded by the screen, not by the zoom";

    // Moved off the screen, the patch is dropped.
    piece->GetRectTransform()->SetAnchoredPosition({100000, 0});
    Settle();
    EXPECT_EQ(vector->DetailBytes(), 0u);
}

TEST_F(VectorImageTest, ManyZoomedShapesShareABoundedBudgetAndKeepWhatTheyGot) {
    std::vector<VectorImage*> all{vector};
    for (int i = 0; i < 7; ++i) {
        Node* more = zoom->CreateChild("More" + std::to_string(i));
        more->GetRectTransform()->SetSizeDelta({200, 100});
        more->AddComponent<UiImage>();
        auto* v = more->AddComponent<VectorImage>();
        v->SetShape(vector->Shape(), VectorStyle{}, 2);
        all.push_back(v);
    }
    Zoom(12);  // each piece alone would take a screen's worth of pixels
    Settle();
    Settle();
    EXPECT_LE(VectorImage::TotalDetailBytes(), std::size_t{10} << 20);
    // The first to ask get patches (one density step lower once the budget runs short); the
    // rest keep their base until budget frees up.
    std::vector<float> densities;
    int patched = 0;
    for (auto* v : all) {
        densities.push_back(v->DetailPixelsPerUnit());
        patched += v->DetailPixelsPerUnit() > 2;
    }
    EXPECT_GE(patched, 1);
    Settle();
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->DetailPixelsPerUnit(), densities[i]);
}

}  // namespace
}  // namespace engine::testing
