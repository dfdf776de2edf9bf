/*
 * Draws small scenes through a UiRenderer and checks what comes out: pixels of an offscreen frame
 * or of a render texture, the draws a NullRenderer recorded, or the frame counters. Each test
 * makes its own renderer, adds nodes to the scene, draws with RenderFrame or by stepping the
 * engine, and only then reads the results. Pixel rows count down from the top while canvas y
 * points up, so at a scale of 0.1 canvas y = 480 lands on row 96 - 48 = 48.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/render_texture.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "graphics_fixture.h"

using namespace engine;

namespace {

// Compares channel by channel with a little slack, since blending and rounding to 8 bits can move
// a channel by a step or so.
bool Near(Rgba8 p, Rgba8 q, int tolerance = 3) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance && std::abs(p.a - q.a) <= tolerance;
}

constexpr Rgba8 kBlue{0, 0, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};

::testing::AssertionResult PixelIs(const Image& image, int x, int y, Rgba8 want) {
    const Rgba8 got = image.GetPixel(x, y);
    if (Near(got, want)) return ::testing::AssertionSuccess();
    // Spells out both colours, as a failed check would otherwise only say that the result was
    // false.
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
           << int(got.b) << "," << int(got.a) << ", want " << int(want.r) << "," << int(want.g)
           << "," << int(want.b) << "," << int(want.a);
}

// A 108 x 192 frame: one canvas unit is a tenth of a pixel. Positions below are in canvas
// units from the canvas centre (pixel (54, 96) of the frame, y up).
class UiRendererTest : public engine::testing::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        camera = engine.GetScene().CreateRoot("Camera", Node::Kind::Plain)->AddComponent<Camera>();
        // Blue is the colour of every pixel nothing was drawn on, which is why the tests look for
        // kBlue where a graphic must be missing.
        camera->SetBackgroundColor(Color::Blue());
    }
    UiImage* AddImage(Node* parent, const std::string& name, Vector2 position, Vector2 size,
                      Color color) {
        auto* image = AddRect(parent, name, position, size)->AddComponent<UiImage>();
        image->SetColor(color);
        return image;
    }

    Camera* camera = nullptr;
};

TEST_F(UiRendererTest, DrawsImagesMasksAndTextIntoAnOffscreenFrame) {
    OffscreenRenderer renderer(108, 192);
    UiRenderer ui(renderer);
    // Left half, upper part: a plain red square 30 px wide centred on pixel (27, 48).
    AddImage(canvasNode, "Red", {-270, 480}, {300, 300}, Color::Red());
    // Right half: a green image under a 20 px mask centred on pixel (81, 48).
    Node* viewport = AddRect(canvasNode, "Viewport", {270, 480}, {200, 200});
    // The mask covers columns 71 to 91 and rows 38 to 58. The green child is 60 px wide and high,
    // so it reaches well past the mask on all sides.
    viewport->AddComponent<RectMask2D>();
    AddImage(viewport, "Green", {0, 0}, {600, 600}, Color::Green());
    // Lower half: white text on a half-transparent grey panel.
    auto* panel = AddImage(canvasNode, "Panel", {0, -480}, {1000, 400}, Color::White());
    // The group's alpha applies to the panel's node only. The label below is a sibling and not a
    // child, so its black stays fully opaque.
    panel->GetNode()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* text = AddRect(canvasNode, "Label", {0, -480}, {1000, 400})->AddComponent<Text>();
    text->SetText("HHHH");
    text->SetFontSize(300);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(Color::Black());

    ui.RenderFrame(engine.GetScene());
    const Image frame = renderer.Frame();
    ASSERT_EQ(frame.Width(), 108);
    ASSERT_EQ(frame.Height(), 192);
    EXPECT_TRUE(PixelIs(frame, 27, 48, kRed));
    // The square spans columns 12 to 42, so columns 13 and 10 test both sides of its left edge.
    EXPECT_TRUE(PixelIs(frame, 13, 48, kRed));
    EXPECT_TRUE(PixelIs(frame, 10, 48, kBlue));  // left of the square
    EXPECT_TRUE(PixelIs(frame, 81, 48, kGreen));
    EXPECT_TRUE(PixelIs(frame, 81, 35, kBlue));   // on the green image, outside its mask
    EXPECT_TRUE(PixelIs(frame, 100, 48, kBlue));  // ditto
    EXPECT_TRUE(PixelIs(frame, 5, 80, kBlue));    // nothing drawn there

    // Panel: white at half alpha over blue; the text darkens some of its pixels.
    EXPECT_TRUE(PixelIs(frame, 8, 144, Rgba8{128, 128, 255, 255}));
    // Counts text pixels by their low red. The scanned area lies inside the panel, which covers
    // columns 4 to 104 and rows 124 to 164 and has a red of about 128. Outside it the blue
    // background, with a red of 0, would be counted as text.
    int dark = 0;
    for (int y = 130; y < 160; ++y)
        for (int x = 10; x < 98; ++x)
            if (frame.GetPixel(x, y).r < 60) ++dark;
    EXPECT_GT(dark, 40);

    // The screen size followed the renderer, and the scaler with it.
    EXPECT_EQ(Screen::Width(), 108);
    // 108 / 1080 = 0.1.
    EXPECT_NEAR(canvas->ScaleFactor(), 0.1f, 1e-6f);
}

TEST_F(UiRendererTest, ASecondIdenticalFrameRebuildsAndUploadsNothing) {
    OffscreenRenderer renderer(108, 192);
    UiRenderer ui(renderer);
    auto sprite = Sprite::Create(Image(8, 8, Rgba8{255, 255, 255, 255}));
    AddImage(canvasNode, "Sprite", {0, 300}, {300, 300}, Color::White())->SetSprite(sprite);
    auto* text = AddRect(canvasNode, "Text", {0, -300}, {1000, 300})->AddComponent<Text>();
    text->SetText("Quorrel 日本");
    text->SetFontSize(100);

    ui.RenderFrame(engine.GetScene());
    const Image first = renderer.Frame();
    // One mesh for the sprite image and one for the text.
    EXPECT_EQ(ui.LastFrameStats().meshBuilds, 2);
    EXPECT_GT(renderer.Stats().textureUploads, 0);
    // These two counters run on from frame to frame, so the second frame is held against their
    // values after the first.
    const auto misses = ui.Layouter().CacheMisses();
    const auto rasterized = ui.Atlas().RasterizedCount();

    ui.RenderFrame(engine.GetScene());
    EXPECT_EQ(ui.LastFrameStats().meshBuilds, 0);
    // Both graphics are still drawn in the second frame, so the zero builds come from reuse and
    // not from skipping them.
    EXPECT_EQ(ui.LastFrameStats().graphics, 2);
    // Unlike the layout and glyph counters, this one covers a single frame: above zero after the
    // first, zero now.
    EXPECT_EQ(renderer.Stats().textureUploads, 0);
    EXPECT_EQ(ui.Layouter().CacheMisses(), misses);
    EXPECT_EQ(ui.Atlas().RasterizedCount(), rasterized);
    EXPECT_EQ(renderer.Frame(), first);
}

TEST_F(UiRendererTest, RenderTextureCameraDrawsTheCanvasesThatNameIt) {
    OffscreenRenderer renderer(108, 192);
    UiRenderer ui(renderer);
    Node* shot = engine.GetScene().CreateRoot("Shot");
    auto* texture = shot->AddComponent<RenderTexture>();
    texture->SetSize(64, 32);
    Node* cameraNode = shot->CreateChild("ShotCamera", Node::Kind::Plain);
    auto* shotCamera = cameraNode->AddComponent<Camera>();
    // The link runs in two steps: the camera names the texture it draws into, and the canvas names
    // the camera.
    shotCamera->SetTargetTexture(texture);
    shotCamera->SetBackgroundColor(Color::Green());
    Node* layout = engine.GetScene().CreateRoot("ShotCanvas");
    auto* shotCanvas = layout->AddComponent<Canvas>();
    shotCanvas->SetWorldCamera(shotCamera);
    // The left half of the picture, whatever the canvas size.
    auto* left = layout->CreateChild("Left")->AddComponent<UiImage>();
    left->GetRectTransform()->SetAnchorMin({0, 0});
    left->GetRectTransform()->SetAnchorMax({0.5f, 1});
    left->GetRectTransform()->SetSizeDelta({0, 0});
    left->SetColor(Color::Red());

    ui.RenderFrame(engine.GetScene());
    // The canvas takes its size from the texture and not from the 108 x 192 screen.
    EXPECT_EQ(shotCanvas->SurfaceSize(), (Vector2Int{64, 32}));
    const Image picture = texture->ReadPixels();
    ASSERT_EQ(picture.Width(), 64);
    ASSERT_EQ(picture.Height(), 32);
    // The image's anchors span half the width, columns 0 to 31 of 64, so column 10 is red and
    // column 50 shows the camera's green.
    EXPECT_TRUE(PixelIs(picture, 10, 16, kRed));
    EXPECT_TRUE(PixelIs(picture, 50, 16, kGreen));
    // Not on the screen.
    EXPECT_TRUE(PixelIs(renderer.Frame(), 10, 16, kBlue));
    EXPECT_EQ(texture->DrawCount(), 1);

    // A disabled camera draws its canvases nowhere.
    shotCamera->SetEnabled(false);
    ui.RenderFrame(engine.GetScene());
    // The count stays at 1, so the second frame left the texture alone.
    EXPECT_EQ(texture->DrawCount(), 1);
    EXPECT_TRUE(PixelIs(renderer.Frame(), 10, 16, kBlue));
}

TEST_F(UiRendererTest, PixelsCanBeReadAtTheEndOfTheFrameThatDrewThem) {
    OffscreenRenderer renderer(108, 192);
    // Given the engine as well, the renderer draws as part of Step, so this test has no
    // RenderFrame call.
    UiRenderer ui(engine, renderer);
    Node* shot = engine.GetScene().CreateRoot("Shot");
    auto* texture = shot->AddComponent<RenderTexture>();
    texture->SetSize(16, 16);
    auto* shotCamera = shot->AddComponent<Camera>();
    shotCamera->SetTargetTexture(texture);
    Node* layout = engine.GetScene().CreateRoot("ShotCanvas");
    layout->AddComponent<Canvas>()->SetWorldCamera(shotCamera);
    auto* fill = layout->CreateChild("Fill")->AddComponent<UiImage>();
    fill->GetRectTransform()->SetAnchorMin({0, 0});
    fill->GetRectTransform()->SetAnchorMax({1, 1});
    fill->GetRectTransform()->SetSizeDelta({0, 0});
    // The first frame runs with the layout off, so the red read back later can only come from the
    // frame that turns it on.
    layout->SetActive(false);
    engine.Step(1.0 / 60);

    // Fill in the layout, then read it back once it has been drawn.
    layout->SetActive(true);
    fill->SetColor(Color::Red());
    Image got;
    // The callback writes to got by reference during the next Step, so got has to outlive that
    // call. Until then it stays empty, as the next check shows.
    texture->ReadPixelsAtEndOfFrame([&](Image image) { got = std::move(image); });
    EXPECT_TRUE(got.Empty());
    engine.Step(1.0 / 60);
    ASSERT_EQ(got.Width(), 16);
    // Had the read come before the drawing of its own frame, the fill would be missing here.
    EXPECT_TRUE(PixelIs(got, 8, 8, kRed));
}

TEST_F(UiRendererTest, CanvasesDrawInSortingOrderAndMaskGraphicsCanHide) {
    OffscreenRenderer renderer(108, 192);
    UiRenderer ui(renderer);
    AddImage(canvasNode, "Under", {0, 0}, {400, 400}, Color::Red());
    Node* earlier = engine.GetScene().CreateRoot("Earlier");
    engine.GetScene().CreateRoot("Later");
    // A canvas created earlier in the scene but sorted above.
    Node* top = earlier;
    // First among the roots, this canvas would be drawn below the others by scene order alone. Its
    // sorting order of 1 is what puts it on top.
    top->SetSiblingIndex(0);
    top->AddComponent<Canvas>()->SetSortingOrder(1);
    top->AddComponent<CanvasScaler>();
    AddImage(top, "Over", {0, 0}, {200, 200}, Color::Green());
    ui.RenderFrame(engine.GetScene());
    EXPECT_TRUE(PixelIs(renderer.Frame(), 54, 96, kGreen));
    // The green square reaches 10 px from the centre and the red one 20 px, so 15 px out only red
    // is left.
    EXPECT_TRUE(PixelIs(renderer.Frame(), 54 + 15, 96, kRed));

    // A mask that hides its own graphic still clips its children.
    auto* under = canvasNode->Find("Under");
    under->AddComponent<Mask>()->SetShowMaskGraphic(false);
    AddImage(under, "Inside", {0, 0}, {1000, 1000}, Color::White());
    // The upper canvas goes away, or its green would hide the masked child at the centre.
    top->SetActive(false);
    ui.RenderFrame(engine.GetScene());
    EXPECT_TRUE(PixelIs(renderer.Frame(), 54, 96, Rgba8{255, 255, 255, 255}));
    // The child is 100 px wide but clipped to the hidden graphic's 40 px, so 25 px from the centre
    // the background shows.
    EXPECT_TRUE(PixelIs(renderer.Frame(), 54 + 25, 96, kBlue));
}

TEST_F(UiRendererTest, QuadsOfOneTextureAndClipGoOutAsOneDrawAndHiddenOnesNot) {
    NullRenderer renderer(1080, 1920);
    UiRenderer ui(renderer);
    // The centres run from x = 0 to 450 and the canvas reaches 540 to each side, so all ten quads
    // are on screen. None has a sprite, so they can share one texture.
    for (int i = 0; i < 10; ++i)
        AddImage(canvasNode, "Quad", {i * 50.0f, 0}, {40, 40}, Color::White());
    ui.RenderFrame(engine.GetScene());
    ASSERT_EQ(renderer.Draws().size(), 1u);
    // Ten quads of six vertices each.
    EXPECT_EQ(renderer.Draws()[0].vertices.size(), 60u);
    EXPECT_EQ(ui.LastFrameStats().drawCalls, 1);

    // A different texture, a clip, and a fully transparent group each cut or skip.
    auto sprite = Sprite::Create(Image(4, 4, Rgba8{255, 255, 255, 255}));
    AddImage(canvasNode, "Sprite", {0, 100}, {40, 40}, Color::White())->SetSprite(sprite);
    Node* clipped = AddRect(canvasNode, "Clip", {0, -200}, {100, 100});
    clipped->AddComponent<RectMask2D>();
    AddImage(clipped, "InClip", {}, {40, 40}, Color::White());
    Node* hidden = AddRect(canvasNode, "Hidden", {}, {100, 100});
    hidden->AddComponent<CanvasGroup>()->SetAlpha(0);
    AddImage(hidden, "Invisible", {}, {40, 40}, Color::White());
    AddImage(canvasNode, "Offscreen", {5000, 0}, {40, 40}, Color::White());
    AddImage(canvasNode, "Transparent", {0, 0}, {40, 40}, Color::Clear());
    Node* switchedOff = AddRect(canvasNode, "SwitchedOff", {}, {100, 100});
    switchedOff->AddComponent<Canvas>()->SetEnabled(false);
    AddImage(switchedOff, "UnderDisabledCanvas", {}, {40, 40}, Color::White());
    ui.RenderFrame(engine.GetScene());
    // The ten plain quads, the sprite with its own texture, and the clipped quad.
    ASSERT_EQ(renderer.Draws().size(), 3u);
    EXPECT_TRUE(renderer.Draws()[2].clip.has_value());
    // The ten plain quads, the sprite and the clipped image. Four more images draw nothing, but
    // only one of them counts as culled.
    EXPECT_EQ(ui.LastFrameStats().graphics, 12);
    EXPECT_EQ(ui.LastFrameStats().culled, 1);
}

}  // namespace
