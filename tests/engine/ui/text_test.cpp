#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "graphics_fixture.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

class TextTest : public UiTest {
  protected:
    Text* Add(const std::string& s, Vector2 size, int fontSize = 40) {
        Node* node = AddRect(canvasNode, "Text", {}, size);
        auto* text = node->AddComponent<Text>();
        text->SetText(s);
        text->SetFontSize(fontSize);
        return text;
    }
};

TEST_F(TextTest, GivesOneQuadPerGlyphInTextOrder) {
    Text* text = Add("AB C", {400, 100});
    text->UpdateMesh();
    const auto& v = text->Vertices();
    ASSERT_EQ(v.size(), 3u * 6);  // the space draws nothing
    // Vertices 0 and 3 of a quad are opposite corners.
    for (std::size_t q = 0; q < 3; ++q) {
        const Vector3 a = v[q * 6].position, c = v[q * 6 + 3].position;
        EXPECT_LT(a.x, c.x);
        EXPECT_LT(a.y, c.y);
    }
    EXPECT_LT(v[0].position.x, v[6].position.x);
    EXPECT_LT(v[6].position.x, v[12].position.x);
    // Upper-left alignment: the glyphs hang from the rectangle's top edge.
    float top = -1e9f;
    for (const auto& p : v) top = std::max(top, p.position.y);
    EXPECT_LE(top, 50.0f);
    EXPECT_GT(top, 20.0f);
}

TEST_F(TextTest, PreferredSizeGrowsWithTheTextAndWrapsToTheWidth) {
    Text* shortText = Add("Hello", {100, 50});
    Text* longText = Add("Hello Hello Hello", {100, 50});
    EXPECT_GT(shortText->PreferredWidth(), 0);
    EXPECT_GT(longText->PreferredWidth(), 2.5f * shortText->PreferredWidth());
    // Wrapped to 100 units, the long text needs more lines than the short one.
    EXPECT_GT(longText->PreferredHeight(), 1.5f * shortText->PreferredHeight());

    const float before = shortText->PreferredWidth();
    shortText->SetText("Hello Hello");
    const float twice = shortText->PreferredWidth();
    EXPECT_GT(twice, before);
    shortText->SetFontSize(20);
    EXPECT_NEAR(shortText->PreferredWidth(), twice / 2, twice * 0.1f);
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* text = Add("Fit me", {10000, 30}, 14);
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(8);
    text->SetResizeTextMaxSize(200);
    const int tall = text->FittedFontSize();
    EXPECT_GT(tall, 14);
    EXPECT_LT(tall, 40);  // a line of 30 units holds no bigger font

    text->GetRectTransform()->SetSizeDelta({10000, 300});
    EXPECT_GT(text->FittedFontSize(), tall);

    text->UpdateMesh();
    EXPECT_EQ(text->CurrentLayout()->fontSizeUsed, text->FittedFontSize());
    // Best fit off: the font size as set, even when it overflows.
    text->SetResizeTextForBestFit(false);
    EXPECT_EQ(text->FittedFontSize(), 14);
}

TEST_F(TextTest, RichTextColourReplacesTheGraphicColourButKeepsItsAlpha) {
    Text* text = Add("<color=#FF0000>R</color>G", {400, 100});
    text->SetColor(Color(0, 1, 0, 0.5f));
    text->UpdateMesh();
    const auto& v = text->Vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(v[6].color, Color(0, 1, 0, 0.5f));

    text->SetSupportRichText(false);
    text->UpdateMesh();
    EXPECT_GT(text->Vertices().size(), 12u * 3);  // the tags show as text
}

TEST_F(TextTest, LaysOutAgainOnlyWhenSomethingChanged) {
    Text* text = Add("Same", {400, 100});
    text->UpdateMesh();
    const auto layout = text->CurrentLayout();
    const auto builds = text->MeshBuildCount();
    text->SetText("Same");
    text->UpdateMesh();
    EXPECT_EQ(text->MeshBuildCount(), builds);
    EXPECT_EQ(text->CurrentLayout(), layout);

    // The canvas scale sets the pixel size the glyphs are rasterised at.
    Screen::SetSize(2160, 3840);
    scaler->Handle();
    text->UpdateMesh();
    EXPECT_EQ(text->MeshBuildCount(), builds + 1);
    EXPECT_FLOAT_EQ(text->PixelsPerUnit(), 2);
}

}  // namespace
