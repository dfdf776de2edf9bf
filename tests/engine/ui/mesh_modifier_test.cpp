/*
 * Checks that a mesh modifier attached beside an image changes the image's vertices, that the
 * result is cached, and that changing or disabling the modifier makes the image rebuild them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/mesh_modifier.h"
#include "graphics_fixture.h"

using namespace engine;
using engine::testing::UiTest;

namespace {

// Multiplies the colours along x from `left` at the leftmost vertex to white at the rightmost,
// like a horizontal gradient.
class HorizontalShade : public MeshEffect {
  public:
    // The vertices are cached, so without the dirty mark a new colour would not show.
    void SetLeft(Color c) {
        left_ = c;
        SetGraphicDirty();
    }
    void ModifyMesh(std::vector<UiVertex>& vertices) override {
        if (vertices.empty()) return;
        auto [lo, hi] = std::minmax_element(
            vertices.begin(), vertices.end(),
            [](const UiVertex& a, const UiVertex& b) { return a.position.x < b.position.x; });
        // If all vertices share one x, the span is 0; `t` then stays 0 instead of dividing by
        // zero, and each vertex is multiplied by `left_`.
        const float x0 = lo->position.x, span = hi->position.x - x0;
        for (UiVertex& v : vertices) {
            const float t = span > 0 ? (v.position.x - x0) / span : 0;
            v.color = v.color * Color::Lerp(left_, Color::White(), t);
        }
    }

  private:
    Color left_ = Color::Black();
};

TEST_F(UiTest, ModifierRewritesTheCachedVerticesAndRedirtiesTheGraphic) {
    Node* node = AddRect(canvasNode, "Bar", {}, {200, 20});
    auto* image = node->AddComponent<UiImage>();
    image->SetColor(Color(1, 0.5f, 1, 1));
    auto* shade = node->AddComponent<HorizontalShade>();

    auto colorAt = [&](float x) {
        image->UpdateMesh();
        for (const UiVertex& v : image->Vertices())
            if (v.position.x == x) return v.color;
        return Color::Clear();
    };
    EXPECT_EQ(colorAt(-100), Color(0, 0, 0, 1));
    EXPECT_EQ(colorAt(100), Color(1, 0.5f, 1, 1));

    const auto builds = image->MeshBuildCount();
    image->UpdateMesh();
    EXPECT_EQ(image->MeshBuildCount(), builds);  // the modifier ran once, the result is kept

    shade->SetLeft(Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(image->VerticesDirty());
    // Green is 0.5 * 0.5 = 0.25. Had the shade been applied to the earlier black result, this
    // would still be black, so a rebuild starts from fresh vertices.
    EXPECT_EQ(colorAt(-100), Color(0.5f, 0.25f, 0.5f, 1));

    shade->SetEnabled(false);
    EXPECT_EQ(colorAt(-100), Color(1, 0.5f, 1, 1));
}

}  // namespace
