/*
 * Loads cameras, a canvas and a masked panel with a label from JSON text, then checks the
 * resulting components. The text goes through SceneLoader into the engine's own scene, where nodes
 * are found by name or by slash-separated path. The last step clones the panel and compares the
 * copy with the original, so it relies on the values checked before it.
 */
#include <gtest/gtest.h>

#include "engine/scene/instantiate.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/sprite.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/render_texture.h"
#include "engine/ui/text.h"
#include "graphics_fixture.h"

using namespace engine;

namespace {

// Enums are written by name, colours as hex strings or number arrays, and a reference may be null
// or a path. The sprite and the material are described inline instead of being referred to.
constexpr const char* kScene = R"({
  "nodes": [
    { "name": "Camera", "kind": "plain",
      "components": [ { "type": "Camera", "BackgroundColor": "#102030", "FieldOfView": 45,
                        "Depth": -1 } ] },
    { "name": "Shot", "kind": "plain",
      "components": [ { "type": "RenderTexture", "Width": 320, "Height": 200 },
                      { "type": "Camera", "TargetTexture": ".:RenderTexture" } ] },
    { "name": "UI",
      "components": [
        { "type": "Canvas", "SortingOrder": 2, "OverrideSorting": false, "WorldCamera": null },
        { "type": "CanvasScaler", "UiScaleMode": "ScaleWithScreenSize",
          "ReferenceResolution": [1080, 1920], "ScreenMatchMode": "MatchWidthOrHeight",
          "MatchWidthOrHeight": 0.5, "ReferencePixelsPerUnit": 100 },
        { "type": "GraphicRaycaster" },
        { "type": "CanvasGroup", "Alpha": 0.5, "Interactable": false, "BlocksRaycasts": true,
          "IgnoreParentGroups": true } ],
      "children": [
        { "name": "Panel",
          "components": [
            { "type": "Image", "Color": "#FF8800", "RaycastTarget": false, "Type": "Sliced",
              "Sprite": { "shape": "roundedRect", "size": [48, 48], "radius": 12 },
              "PreserveAspect": true, "FillCenter": false, "FillMethod": "Radial90",
              "FillAmount": 0.5, "FillOrigin": 2, "FillClockwise": false,
              "PixelsPerUnitMultiplier": 2,
              "Material": { "name": "Tint", "_Color": [0.5, 0.5, 0.5, 1] } },
            { "type": "Mask", "ShowMaskGraphic": false },
            { "type": "RectMask2D" } ],
          "children": [
            { "name": "Label",
              "components": [
                { "type": "Text", "Text": "Hello", "Font": "sans-serif", "FontSize": 30,
                  "FontStyle": "Bold", "Alignment": "MiddleCenter", "LineSpacing": 1.5,
                  "SupportRichText": false, "ResizeTextForBestFit": true,
                  "ResizeTextMinSize": 12, "ResizeTextMaxSize": 60,
                  "HorizontalOverflow": "Overflow", "VerticalOverflow": "Overflow" } ] } ] } ] }
  ]
})";

using engine::testing::UiTest;

TEST_F(UiTest, SceneFilesNameEveryGraphicsComponentAndField) {
    SceneLoader loader;
    loader.LoadFromString(engine.GetScene(), kScene, "ui.json");
    Scene& scene = engine.GetScene();

    auto* camera = scene.Find("Camera")->GetComponent<Camera>();
    // Each pair of hex digits is one channel: 10, 20 and 30 become red 0x10, green 0x20 and blue
    // 0x30.
    EXPECT_EQ(camera->BackgroundColor(), Color::FromRGBA8(0x10, 0x20, 0x30));
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 45);
    // Two cameras are loaded. The main one must be this one, not the one that has a target
    // texture.
    EXPECT_EQ(Camera::Main(), camera);
    auto* shot = scene.Find("Shot");
    // In the file the target is a dot and a component type, meaning a component on the same node.
    // Comparing pointers shows it is that very instance and not another texture.
    EXPECT_EQ(shot->GetComponent<Camera>()->TargetTexture(), shot->GetComponent<RenderTexture>());
    EXPECT_EQ(shot->GetComponent<RenderTexture>()->Width(), 320);

    Node* ui = scene.Find("UI");
    EXPECT_EQ(ui->GetComponent<Canvas>()->SortingOrder(), 2);
    EXPECT_FLOAT_EQ(ui->GetComponent<CanvasScaler>()->MatchWidthOrHeight(), 0.5f);
    EXPECT_TRUE(ui->GetComponent<GraphicRaycaster>()->IsRaycasterActive());
    // The node's own group is written with Interactable false, and the static query must pick that
    // up from the node.
    EXPECT_FALSE(CanvasGroup::IsInteractable(ui));

    auto* image = scene.Find("UI/Panel")->GetComponent<UiImage>();
    ASSERT_NE(image, nullptr);
    // The C++ class is UiImage, but scene files know it by the shorter name.
    EXPECT_EQ(image->TypeName(), "Image");
    EXPECT_EQ(image->Type(), UiImage::ImageType::Sliced);
    // The sprite comes from a shape description, a 48 by 48 rounded rectangle with radius 12. It
    // must exist before its border can be asked for.
    ASSERT_TRUE(image->Sprite());
    EXPECT_TRUE(image->Sprite()->HasBorder());
    EXPECT_EQ(image->FillMethod(), UiImage::ImageFillMethod::Radial90);
    // The origin is written as a plain number, unlike the fill method, which is written by name.
    EXPECT_EQ(image->FillOrigin(), 2);
    EXPECT_FALSE(image->RaycastTarget());
    // The material's _Color arrives as the image's material colour and is separate from the
    // image's own Color field. Exact comparison works because 0.5 has an exact float value.
    EXPECT_EQ(image->MaterialColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(scene.Find("UI/Panel")->GetComponent<Mask>()->ShowMaskGraphic());

    auto* text = scene.Find("UI/Panel/Label")->GetComponent<Text>();
    EXPECT_EQ(text->GetText(), "Hello");
    // The file names a font family only, so this checks that the name resolved to some font, not
    // which one.
    EXPECT_TRUE(text->Font());
    EXPECT_EQ(text->FontStyle(), FontStyle::Bold);
    EXPECT_EQ(text->Alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(text->HorizontalOverflow(), HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->ResizeTextMaxSize(), 60);

    // Cloning goes through the same field lists.
    Node* copy = Instantiate(*scene.Find("UI/Panel"), ui);
    auto* copied = copy->GetComponent<UiImage>();
    // The clone's sprite compares equal to the original's, so copying must carry the inline sprite
    // across.
    EXPECT_EQ(copied->Sprite(), image->Sprite());
    EXPECT_EQ(copied->Color(), image->Color());
    // Finding Label below the copy shows that children are cloned along with the panel, with their
    // field values.
    EXPECT_EQ(copy->Find("Label")->GetComponent<Text>()->LineSpacing(), 1.5f);
}

}  // namespace
