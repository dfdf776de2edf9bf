/*
 * Two components that tint nodes are tested: CopyColor takes another graphic's colour in the frame
 * after it is enabled, and CopyMaterialColor pushes a material's colour when SetColor or
 * SetColorAll is called. Both can shift the colour by an offset in hue, saturation, value and
 * alpha, with the hue in degrees and value and alpha in hundredths. Tests set up nodes and
 * sources, trigger the copy, and compare the resulting colours, including those that must stay
 * white.
 */
#include <gtest/gtest.h>

#include "engine/scene/material.h"
#include "engine/ui/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/copy_color.h"
#include "game/ui/copy_material_color.h"
#include "layout_fixture.h"

using game::ColorHSV;
using game::CopyColor;
using game::CopyMaterialColor;

namespace {

using namespace layouttest;

using CopyColorTest = LayoutFixture;

TEST_F(CopyColorTest, CopiesTheShiftedSourceInTheFrameAfterItIsEnabled) {
    auto* source = AddRect(canvasNode, "Source", {}, {10, 10})->AddComponent<UiImage>();
    source->SetColor(Color(1, 0, 0, 1));
    Node* node = AddRect(canvasNode, "Copy", {}, {10, 10});
    auto* image = node->AddComponent<UiImage>();
    auto* copy = node->AddComponent<CopyColor>();
    copy->SetSource(source);
    // Hue 0 + 120 is green; alpha 100 - 50 leaves 0.5.
    copy->SetColorOffset({120, 0, 0, -50});  // red turned to green, half transparent
    EXPECT_EQ(image->Color(), Color::White());
    Step();
    ExpectNear(image->Color(), Color(0, 1, 0, 0.5f));

    // Copies once: a later source change waits for the next enable.
    source->SetColor(Color(0, 0, 1, 1));
    Step();
    ExpectNear(image->Color(), Color(0, 1, 0, 0.5f));
    copy->SetEnabled(false);
    copy->SetEnabled(true);
    Step();
    // Blue's hue 240 plus 120 is 360, which wraps round to red; the alpha offset applies as
    // before.
    ExpectNear(image->Color(), Color(1, 0, 0, 0.5f));
}

TEST_F(CopyColorTest, WithoutASourceOrAGraphicNothingHappens) {
    Node* node = AddRect(canvasNode, "Copy", {}, {10, 10});
    auto* image = node->AddComponent<UiImage>();
    node->AddComponent<CopyColor>();
    // The reverse case: a source, but no graphic on its own node to colour.
    AddRect(canvasNode, "Bare", {}, {10, 10})->AddComponent<CopyColor>()->SetSource(image);
    Step();
    EXPECT_EQ(image->Color(), Color::White());
}

class CopyMaterialColorTest : public LayoutFixture {
  protected:
    // Panel has the copier under test; below it are Label with an inactive Hidden child, OwnCopier
    // with a copier of its own, and Camera.
    void SetUp() override {
        LayoutFixture::SetUp();
        material = Material::Create("Accent");
        material->SetColor(Color(0.2f, 0.4f, 0.8f, 1));
        panel = AddRect(canvasNode, "Panel", {}, {100, 100});
        ownImage = panel->AddComponent<UiImage>();
        copier = panel->AddComponent<CopyMaterialColor>();
        copier->SetMaterial(material);
        Node* label = AddRect(panel, "Label", {}, {10, 10});
        childText = label->AddComponent<Text>();
        Node* hidden = AddRect(label, "Hidden", {}, {10, 10});
        hidden->SetActive(false);
        hiddenImage = hidden->AddComponent<UiImage>();
        // Gets no material here; having a copier is what makes the node skipped when colours go to
        // the children.
        Node* own = AddRect(panel, "OwnCopier", {}, {10, 10});
        ownCopierImage = own->AddComponent<UiImage>();
        ownCopier = own->AddComponent<CopyMaterialColor>();
        Node* cam = panel->CreateChild("Camera");
        camera = cam->AddComponent<Camera>();
    }
    std::shared_ptr<Material> material;
    Node* panel = nullptr;
    UiImage* ownImage = nullptr;
    CopyMaterialColor* copier = nullptr;
    Text* childText = nullptr;
    UiImage* hiddenImage = nullptr;
    UiImage* ownCopierImage = nullptr;
    CopyMaterialColor* ownCopier = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CopyMaterialColorTest, OnItsOwnNodeOnly) {
    copier->SetColor();
    ExpectNear(ownImage->Color(), Color(0.2f, 0.4f, 0.8f, 1));
    EXPECT_EQ(childText->Color(), Color::White());
}

TEST_F(CopyMaterialColorTest, ApplyChildrenSkipsItsOwnNodeAndNodesWithACopier) {
    copier->SetApplyChildren(true);
    copier->SetColorOffset({0, 0, -50, 0});  // value 0.8 down to 0.3
    copier->SetColor();
    // Value falls from 0.8 to 0.3, so the channels scale by 0.375 and keep hue and saturation: 0.2
    // becomes 0.075 and 0.4 becomes 0.15.
    const Color half(0.075f, 0.15f, 0.3f, 1);
    ExpectNear(childText->Color(), half);
    ExpectNear(hiddenImage->Color(), half);  // inactive ones too
    ExpectNear(camera->BackgroundColor(), half);
    EXPECT_EQ(ownImage->Color(), Color::White());
    EXPECT_EQ(ownCopierImage->Color(), Color::White());
}

TEST_F(CopyMaterialColorTest, SetColorAllReachesInactiveCopiersAndFollowsTheMaterial) {
    auto other = Material::Create("Other");
    other->SetColor(Color(1, 1, 0, 1));
    ownCopier->SetMaterial(other);
    ownCopier->GetNode()->SetActive(false);
    // Changed after the copier received the material: the colour is read at the call, not at
    // SetMaterial.
    material->SetColor(Color(0, 1, 0, 1));
    CopyMaterialColor::SetColorAll();
    ExpectNear(ownImage->Color(), Color(0, 1, 0, 1));
    ExpectNear(ownCopierImage->Color(), Color(1, 1, 0, 1));

    // Without a material a copier does nothing; destroyed ones are gone from the list.
    copier->SetMaterial(nullptr);
    // Destroyed at once, with no frame before SetColorAll, so the list must have let go of it
    // already. The panel's image keeps its green, since its copier has no material to turn it red.
    Object::DestroyImmediate(ownCopier);
    material->SetColor(Color(1, 0, 0, 1));
    CopyMaterialColor::SetColorAll();
    ExpectNear(ownImage->Color(), Color(0, 1, 0, 1));
}

}  // namespace
