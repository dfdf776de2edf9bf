/*
 * Checks the triangles UiImage generates for sliced, aspect-preserving and filled images, along
 * with its layout sizes and mesh caching. A test sets properties, calls UpdateMesh and then reads
 * Vertices. The helpers reduce that list to its distinct x or y positions or its total area, so
 * expectations do not depend on vertex order. Positions are relative to the pivot, which is
 * centred unless a test moves it, so a width of 100 runs from -50 to 50.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/scene/sprite.h"
#include "engine/ui/image.h"
#include "graphics_fixture.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

// A plain white picture with the same border, in pixels, on all four sides.
std::shared_ptr<Sprite> MakeSprite(int w, int h, float border, float ppu = 100) {
    SpriteSettings s;
    s.border = {border, border, border, border};
    s.pixelsPerUnit = ppu;
    return Sprite::Create(Image(w, h, Rgba8{255, 255, 255, 255}), s);
}

// Vertices shared between cells collapse to one entry, leaving just the column edges. Tests
// compare these floats exactly, so their cases use values that come out without rounding.
std::set<float> Xs(const std::vector<UiVertex>& v) {
    std::set<float> out;
    for (const auto& p : v) out.insert(p.position.x);
    return out;
}
std::set<float> Ys(const std::vector<UiVertex>& v) {
    std::set<float> out;
    for (const auto& p : v) out.insert(p.position.y);
    return out;
}

// Reads the vertices as independent triangles, three at a time. Absolute areas make the winding
// irrelevant, and overlapping triangles count twice, so a match with the expected area also speaks
// against overlaps.
float Area(const std::vector<UiVertex>& v) {
    float area = 0;
    // Written as i + 2 < size because size - 2 would wrap around for an empty mesh.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector3 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

class ImageTest : public UiTest {
  protected:
    UiImage* Add(Vector2 size) {
        Node* node = AddRect(canvasNode, "Image", {}, size);
        return node->AddComponent<UiImage>();
    }
};

TEST_F(ImageTest, SlicedKeepsTheBorderAtItsSizeAndStretchesTheMiddle) {
    struct Case {
        float ppu;
        Vector2 size;
        std::set<float> xs, ys;
    };
    const Case cases[] = {
        // 10 px border at 100 px per unit: 10 units.
        {100, {100, 60}, {-50, -40, 40, 50}, {-30, -20, 20, 30}},
        // A denser sprite has a thinner border.
        {200, {100, 60}, {-50, -45, 45, 50}, {-30, -25, 25, 30}},
        // Narrower than both borders: they shrink evenly and the middle column vanishes.
        {100, {10, 60}, {-5, 0, 5}, {-30, -20, 20, 30}},
    };
    // Border units are pixels * 100 / ppu: 10 pixels give 10 units at 100 and 5 at 200. In the
    // rectangle 10 units wide, two borders of 10 shrink to 5 each and meet at x = 0, while the
    // vertical borders keep their 10.
    for (const Case& c : cases) {
        UiImage* image = Add(c.size);
        image->SetSprite(MakeSprite(30, 30, 10, c.ppu));
        image->SetType(UiImage::ImageType::Sliced);
        image->UpdateMesh();
        EXPECT_EQ(Xs(image->Vertices()), c.xs) << "ppu " << c.ppu << " width " << c.size.x;
        EXPECT_EQ(Ys(image->Vertices()), c.ys) << "ppu " << c.ppu << " width " << c.size.x;
        EXPECT_NEAR(Area(image->Vertices()), c.size.x * c.size.y, 1e-2f);
    }
}

TEST_F(ImageTest, SlicedTextureCoordinatesFollowTheBorderAndFillCenterDropsTheMiddle) {
    UiImage* image = Add({100, 60});
    image->SetSprite(MakeSprite(40, 40, 10));
    image->SetType(UiImage::ImageType::Sliced);
    image->UpdateMesh();
    // Three columns by three rows, each cell two triangles of three vertices: 54 in all.
    ASSERT_EQ(image->Vertices().size(), 9u * 6);
    std::set<float> us, vs;
    for (const auto& v : image->Vertices()) {
        us.insert(v.uv0.x);
        vs.insert(v.uv0.y);
        // The bottom border row samples the bottom rows of the picture (v near 1).
        if (v.position.y == -30) {
            EXPECT_FLOAT_EQ(v.uv0.y, 1);
        }
        if (v.position.y == 30) {
            EXPECT_FLOAT_EQ(v.uv0.y, 0);
        }
    }
    // A border of 10 in a 40-pixel picture puts the cuts at 10 / 40 = 0.25 and 30 / 40 = 0.75.
    EXPECT_EQ(us, (std::set<float>{0, 0.25f, 0.75f, 1}));
    EXPECT_EQ(vs, (std::set<float>{0, 0.25f, 0.75f, 1}));

    image->SetFillCenter(false);
    image->UpdateMesh();
    EXPECT_EQ(image->Vertices().size(), 8u * 6);
    // The hole is the middle cell, 100 - 20 by 60 - 20.
    EXPECT_NEAR(Area(image->Vertices()), 100 * 60 - 80 * 40, 1e-2f);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteAroundThePivot) {
    UiImage* image = Add({100, 100});
    image->SetSprite(MakeSprite(200, 100, 0));
    image->SetPreserveAspect(true);
    image->UpdateMesh();
    // A 2:1 sprite in a 100 x 100 square keeps the full width and gets a height of 50, centred on
    // the pivot.
    EXPECT_EQ(Ys(image->Vertices()), (std::set<float>{-25, 25}));
    EXPECT_EQ(Xs(image->Vertices()), (std::set<float>{-50, 50}));

    image->GetRectTransform()->SetPivot({0, 0});
    image->UpdateMesh();  // the rectangle moved: rebuilt without being told
    // With the pivot in the bottom-left corner the fitted picture sits against the bottom edge
    // instead of being centred.
    EXPECT_EQ(Ys(image->Vertices()), (std::set<float>{0, 50}));
}

TEST_F(ImageTest, HorizontalAndVerticalFillCutTheQuadAndItsTextureCoordinates) {
    UiImage* image = Add({100, 40});
    image->SetType(UiImage::ImageType::Filled);
    image->SetFillMethod(UiImage::ImageFillMethod::Horizontal);
    image->SetFillAmount(0.25f);
    image->UpdateMesh();
    // A quarter of the width of 100 is 25 units, counted from the left edge at -50.
    EXPECT_EQ(Xs(image->Vertices()), (std::set<float>{-50, -25}));
    float maxU = 0;
    for (const auto& v : image->Vertices()) maxU = std::max(maxU, v.uv0.x);
    // The texture is cut along with the quad; otherwise the whole picture would be squeezed into
    // the visible quarter.
    EXPECT_FLOAT_EQ(maxU, 0.25f);

    image->SetFillOrigin(1);  // from the right
    image->UpdateMesh();
    EXPECT_EQ(Xs(image->Vertices()), (std::set<float>{25, 50}));

    image->SetFillMethod(UiImage::ImageFillMethod::Vertical);
    // Origin 0 is the bottom for a vertical fill: half of the height of 40 reaches from -20 to 0.
    image->SetFillOrigin(0);
    image->SetFillAmount(0.5f);
    image->UpdateMesh();
    EXPECT_EQ(Ys(image->Vertices()), (std::set<float>{-20, 0}));

    // Nothing to show means no vertices at all, not triangles of zero size.
    image->SetFillAmount(0);
    image->UpdateMesh();
    EXPECT_TRUE(image->Vertices().empty());
}

TEST_F(ImageTest, RadialFillCoversTheSweptShareOfASquare) {
    using F = UiImage::ImageFillMethod;
    struct Case {
        F method;
        float amount, share;
    };
    // These amounts cut a square along its axes or diagonals, where the swept angle and covered
    // area have the same share. An eighth, for example, is a triangle with two sides of 40: 800 of
    // 6400.
    const Case cases[] = {{F::Radial360, 0.125f, 0.125f}, {F::Radial360, 0.5f, 0.5f},
                          {F::Radial360, 0.75f, 0.75f},   {F::Radial360, 1, 1},
                          {F::Radial180, 0.5f, 0.5f},     {F::Radial90, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        UiImage* image = Add({80, 80});
        image->SetType(UiImage::ImageType::Filled);
        image->SetFillMethod(c.method);
        image->SetFillAmount(c.amount);
        image->UpdateMesh();
        EXPECT_NEAR(Area(image->Vertices()), c.share * 6400, 1e-1f)
            << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST_F(ImageTest, RadialFillStartsAtTheOriginAndTurnsTheChosenWay) {
    UiImage* image = Add({80, 80});
    image->SetType(UiImage::ImageType::Filled);
    image->SetFillMethod(UiImage::ImageFillMethod::Radial360);
    image->SetFillAmount(0.25f);
    image->UpdateMesh();
    // From the bottom, clockwise: the lower-left quarter.
    for (const auto& v : image->Vertices()) {
        // The small tolerance allows for rounding on the edges that lie on the axes.
        EXPECT_LE(v.position.x, 1e-4f);
        EXPECT_LE(v.position.y, 1e-4f);
    }
    // Turning the other way from the same starting point mirrors the quarter to the lower right.
    image->SetFillClockwise(false);
    image->UpdateMesh();
    for (const auto& v : image->Vertices()) {
        EXPECT_GE(v.position.x, -1e-4f);
        EXPECT_LE(v.position.y, 1e-4f);
    }
}

TEST_F(ImageTest, NativeSizeAndPreferredSizeCountSpritePixelsPerUnit) {
    UiImage* image = Add({10, 10});
    image->SetSprite(MakeSprite(64, 32, 4, 200));
    image->SetNativeSize();
    // 64 pixels at 200 per unit, times the reference of 100, are 32 units; the height of 32 pixels
    // becomes 16.
    EXPECT_EQ(image->GetRectTransform()->Size(), Vector2(32, 16));
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 32);
    EXPECT_FLOAT_EQ(image->PreferredHeight(), 16);
    EXPECT_FLOAT_EQ(image->MinWidth(), 0);
    image->SetType(UiImage::ImageType::Sliced);
    // A sliced image cannot get narrower than its two borders: 4 + 4 pixels make 4 units at this
    // density.
    EXPECT_FLOAT_EQ(image->MinWidth(), 4);

    // The canvas's reference density counts too.
    scaler->SetReferencePixelsPerUnit(50);
    image->SetType(UiImage::ImageType::Simple);
    // Half the reference density halves the result: 64 / 200 * 50 = 16.
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 16);

    // Without a sprite there is no natural size to prefer.
    UiImage* empty = Add({10, 10});
    EXPECT_FLOAT_EQ(empty->PreferredWidth(), 0);
}

TEST_F(ImageTest, MeshIsCachedUntilSomethingItDependsOnChanges) {
    UiImage* image = Add({100, 40});
    image->UpdateMesh();
    // Later checks are relative to this count, so they do not depend on how many builds came
    // before.
    const auto builds = image->MeshBuildCount();
    image->UpdateMesh();
    image->SetColor(Color::White());  // unchanged
    image->UpdateMesh();
    EXPECT_EQ(image->MeshBuildCount(), builds);

    image->SetColor(Color::Red());
    image->UpdateMesh();
    EXPECT_EQ(image->MeshBuildCount(), builds + 1);
    // The colour is stored in the vertices, which is why changing it needs a rebuild.
    EXPECT_EQ(image->Vertices()[0].color, Color::Red());

    // A parent's resize changes a stretched child's rectangle.
    image->GetRectTransform()->SetAnchorMin({0, 0});
    // Anchors at opposite corners tie the image's size to the canvas, so the next resize reaches
    // it without a setter on the image.
    image->GetRectTransform()->SetAnchorMax({1, 1});
    image->UpdateMesh();
    const auto afterStretch = image->MeshBuildCount();
    // The new aspect ratio differs, so whatever the scale, the canvas cannot keep both its width
    // and height in units.
    Screen::SetSize(540, 1920);
    // No engine step runs in this test, so the canvas and scaler are refreshed by hand before the
    // mesh is updated.
    canvas->UpdateRootRect();
    scaler->Handle();
    image->UpdateMesh();
    EXPECT_GT(image->MeshBuildCount(), afterStretch);
}

}  // namespace
