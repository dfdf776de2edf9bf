/*
 * Checks two mesh effects: RotateTextScript, which turns or mirrors glyph quads, and Gradient,
 * which recolours an image, along with the ColorGradient lookup sampled on its own. Most glyph
 * tests call ModifyMesh directly on two known quads, and one compares that result with the mesh
 * Text builds in UpdateMesh. Gradient tests mostly go through UiImage::UpdateMesh and read colours
 * back by vertex position. Both fixtures extend LayoutFixture, whose SetUp has to run first
 * because it creates the canvas they add their nodes to.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/color_gradient.h"
#include "game/ui/gradient.h"
#include "game/ui/rotate_text_script.h"
#include "layout_fixture.h"

using game::ColorGradient;
using game::Gradient;
using game::RotateTextScript;

namespace {

using namespace layouttest;

// One glyph quad laid out like the text graphic's: (BL, TL, TR), (TR, BR, BL), z as given.
void AddGlyph(std::vector<UiVertex>& mesh, Rect r, float z = 0) {
    // Of the six vertices, 0 and 5 are the bottom-left corner, 1 the top-left, 2 and 3 the
    // top-right and 4 the bottom-right. The tests that look at mesh[0] and mesh[2] rely on this
    // order.
    const Vector3 bl{r.x, r.y, z}, tl{r.x, r.YMax(), z}, tr{r.XMax(), r.YMax(), z},
        br{r.XMax(), r.y, z};
    for (Vector3 p : {bl, tl, tr, tr, br, bl}) {
        UiVertex v;
        v.position = p;
        mesh.push_back(v);
    }
}

// The bounds of glyph `g`.
Rect GlyphBounds(const std::vector<UiVertex>& mesh, int g) {
    // The bounds start inverted, low above high, so the first vertex replaces both. Glyph g covers
    // vertices g * 6 to g * 6 + 5, and the mesh must hold them all.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (int i = 0; i < 6; ++i) {
        const Vector3& p = mesh[g * 6 + i].position;
        lo = Vector2::Min(lo, p.XY());
        hi = Vector2::Max(hi, p.XY());
    }
    return Rect::MinMax(lo, hi);
}

class GlyphTest : public LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        Node* node = AddRect(canvasNode, "Label", {}, {400, 100});
        text = node->AddComponent<Text>();
        rotate = node->AddComponent<RotateTextScript>();
        // A short glyph then a tall one, on one baseline, with a depth to drop.
        AddGlyph(mesh, Rect(0, 0, 10, 20), 5);
        AddGlyph(mesh, Rect(12, 0, 10, 40), 5);
    }
    Text* text = nullptr;
    RotateTextScript* rotate = nullptr;
    std::vector<UiVertex> mesh;
};

// A quarter turn takes an offset (x, y) from the centre to (-y, x). The first glyph's bottom-left
// corner lies (-5, -10) from (5, 10), which turns into (10, -5) and lands on (15, 5).
TEST_F(GlyphTest, VerticalTurnsEachGlyphAQuarterAboutItsCentre) {
    rotate->ModifyMesh(mesh);
    // The 10 x 20 glyph around (5, 10) becomes 20 x 10 around the same centre.
    EXPECT_EQ(GlyphBounds(mesh, 0), Rect(-5, 5, 20, 10));
    // The second glyph is centred on (17, 20), so its 40 x 10 result spans x from -3 to 37 and y
    // from 15 to 25.
    EXPECT_EQ(GlyphBounds(mesh, 1), Rect(-3, 15, 40, 10));
    // Counter-clockwise: the bottom-left corner goes to the bottom-right.
    ExpectNear(mesh[0].position, {15, 5, 0});
    for (const UiVertex& v : mesh) EXPECT_EQ(v.position.z, 0);
}

TEST_F(GlyphTest, AlignToFirstPutsEveryGlyphOnTheFirstGlyphsLine) {
    rotate->SetAlignToFirst(true);
    rotate->ModifyMesh(mesh);
    EXPECT_EQ(GlyphBounds(mesh, 0).Center(), Vector2(5, 10));
    // Without alignment the tall glyph would stay centred on (17, 20); aligned, it drops to y = 10
    // and keeps its x.
    EXPECT_EQ(GlyphBounds(mesh, 1).Center(), Vector2(17, 10));
}

// Mirroring leaves the bounds as they were, so the corner checks are what reveal the flip: in the
// first glyph x becomes 10 - x while y stays.
TEST_F(GlyphTest, RightToLeftMirrorsEachGlyphInPlace) {
    rotate->SetType(RotateTextScript::Type::RightToLeft);
    rotate->ModifyMesh(mesh);
    EXPECT_EQ(GlyphBounds(mesh, 0), Rect(0, 0, 10, 20));
    EXPECT_EQ(GlyphBounds(mesh, 1), Rect(12, 0, 10, 40));
    ExpectNear(mesh[0].position, {10, 0, 0});  // bottom-left to bottom-right
    ExpectNear(mesh[2].position, {0, 20, 0});  // top-right to top-left
}

TEST_F(GlyphTest, EmptyAndPartialMeshesAreLeftAsTheyAre) {
    std::vector<UiVertex> empty;
    rotate->ModifyMesh(empty);
    EXPECT_TRUE(empty.empty());
    // Four vertices are less than one glyph. The depth of 5 checked below shows that not even z
    // was flattened.
    std::vector<UiVertex> partial(mesh.begin(), mesh.begin() + 4);
    rotate->ModifyMesh(partial);
    ExpectNear(partial[0].position, {0, 0, 5});
}

TEST_F(GlyphTest, RunsWhenTheTextBuildsItsMesh) {
    text->SetText("Ab");
    rotate->SetEnabled(false);
    text->UpdateMesh();
    // A copy, because the next UpdateMesh rebuilds the text's own vertices.
    const std::vector<UiVertex> plain = text->Vertices();
    ASSERT_EQ(plain.size(), 12u);

    rotate->SetEnabled(true);
    text->UpdateMesh();
    std::vector<UiVertex> expected = plain;
    // Running the script by hand on the plain mesh gives the reference, so the loop compares the
    // text's build with a direct call.
    rotate->ModifyMesh(expected);
    ASSERT_EQ(text->Vertices().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ExpectNear(text->Vertices()[i].position, expected[i].position);

    // A change of setting rebuilds the mesh.
    rotate->SetType(RotateTextScript::Type::RightToLeft);
    EXPECT_TRUE(text->VerticesDirty());
}

// The keys are listed out of time order, so the lookup must not depend on the listing. At 0.25 the
// neighbours are red at 0 and green at 0.5, and halfway between them is (0.5, 0.5, 0). Positions
// beyond the ends take the nearest end key, and NaN takes the earliest one.
TEST(ColorGradientTest, BlendsBetweenTheKeysAroundThePosition) {
    const ColorGradient g{
        {{Color(0, 0, 1, 1), 1}, {Color(1, 0, 0, 1), 0}, {Color(0, 1, 0, 1), 0.5f}}};
    struct Case {
        float t;
        Color expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Case c :
         {Case{0, Color(1, 0, 0, 1)}, Case{0.25f, Color(0.5f, 0.5f, 0, 1)},
          Case{0.5f, Color(0, 1, 0, 1)}, Case{1, Color(0, 0, 1, 1)}, Case{-3, Color(1, 0, 0, 1)},
          Case{7, Color(0, 0, 1, 1)}, Case{nan, Color(1, 0, 0, 1)}}) {
        SCOPED_TRACE(c.t);
        ExpectNear(g.Evaluate(c.t), c.expected);
    }
    // Without keys the result is white; a lone key gives its colour on both sides of its own time.
    EXPECT_EQ(ColorGradient{}.Evaluate(0.3f), Color::White());
    const ColorGradient single{{{Color(0.2f, 0.3f, 0.4f, 0.5f), 0.7f}}};
    EXPECT_EQ(single.Evaluate(0), single.ColorKeys[0].Color);
    EXPECT_EQ(single.Evaluate(1), single.ColorKeys[0].Color);
}

// The 200 x 20 bar is centred on its own origin, so its mesh ends lie at x = -100 and 100 and at y
// = -10 and 10, the values passed to At.
class GradientTest : public LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        Node* node = AddRect(canvasNode, "Bar", {}, {200, 20});
        image = node->AddComponent<UiImage>();
        image->SetColor(Color(1, 0.5f, 0.25f, 1));
        gradient = node->AddComponent<Gradient>();
    }
    // The colour of the mesh vertices at x (or y), all of which must agree.
    Color At(float coordinate, bool vertical = false) {
        // Rebuilding first brings settings changed since the last call into the colours.
        image->UpdateMesh();
        Color found = Color::Clear();
        int seen = 0;
        for (const UiVertex& v : image->Vertices())
            if ((vertical ? v.position.y : v.position.x) == coordinate) {
                if (seen++) {
                    EXPECT_EQ(v.color, found);
                }
                found = v.color;
            }
        // Coordinates are matched exactly, so a value that no vertex has must fail here instead of
        // quietly returning the clear colour.
        EXPECT_GT(seen, 0);
        return found;
    }
    UiImage* image = nullptr;
    Gradient* gradient = nullptr;
};

// The default gradient runs from black to white with alpha 1, so multiplying gives black on the
// left and the image's own colour on the right.
TEST_F(GradientTest, TheDefaultsDarkenTheLeftEndAndKeepTheRight) {
    EXPECT_EQ(gradient->GradientType(), Gradient::Type::Horizontal);
    EXPECT_EQ(gradient->BlendMode(), Gradient::Blend::Multiply);
    ExpectNear(At(-100), Color(0, 0, 0, 1));
    ExpectNear(At(100), Color(1, 0.5f, 0.25f, 1));
}

TEST_F(GradientTest, BlendModesAxesAndOffset) {
    struct Case {
        const char* name;
        Gradient::Type type;
        Gradient::Blend blend;
        float offset;
        float at;
        Color expected;
    };
    const auto H = Gradient::Type::Horizontal, V = Gradient::Type::Vertical;
    // Add sums all four channels without clamping: (1, 0.5, 0.25, 1) plus white is (2, 1.5, 1.25,
    // 2), and black brings an alpha of 1 too, hence alpha 2 on the left.
    const Case cases[] = {
        {"override left", H, Gradient::Blend::Override, 0, -100, Color(0, 0, 0, 1)},
        {"override right", H, Gradient::Blend::Override, 0, 100, Color(1, 1, 1, 1)},
        {"add left", H, Gradient::Blend::Add, 0, -100, Color(1, 0.5f, 0.25f, 2)},
        {"add right", H, Gradient::Blend::Add, 0, 100, Color(2, 1.5f, 1.25f, 2)},
        {"vertical bottom", V, Gradient::Blend::Override, 0, -10, Color(0, 0, 0, 1)},
        {"vertical top", V, Gradient::Blend::Override, 0, 10, Color(1, 1, 1, 1)},
        // Offset shifts the gradient back: the right end reads the gradient at 0.75.
        {"offset", H, Gradient::Blend::Override, 0.25f, 100, Color(0.75f, 0.75f, 0.75f, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Type, blend and offset are all written for each case, so nothing carries over from the
        // one before.
        gradient->SetGradientType(c.type);
        gradient->SetBlendMode(c.blend);
        gradient->SetOffset(c.offset);
        ExpectNear(At(c.at, c.type == V), c.expected);
    }
}

TEST_F(GradientTest, ADisabledGradientOrAFlatMeshIsSafe) {
    gradient->SetEnabled(false);
    ExpectNear(At(-100), Color(1, 0.5f, 0.25f, 1));
    gradient->SetEnabled(true);
    // All vertices on one x: the whole mesh reads the gradient's start, never NaN.
    std::vector<UiVertex> flat(6);
    gradient->SetBlendMode(Gradient::Blend::Override);
    // Default-built vertices share one position, so the mesh has zero width and a plain division
    // by it would be 0 / 0.
    gradient->ModifyMesh(flat);
    for (const UiVertex& v : flat) ExpectNear(v.color, Color(0, 0, 0, 1));
}

}  // namespace
