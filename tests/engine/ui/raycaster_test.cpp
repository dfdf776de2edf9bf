/*
 * Checks which UI graphics a screen point hits, and in what order. The fixture puts a
 * GraphicRaycaster on the canvas node, and the tests then build small trees of overlapping images
 * and query them by point. Hits returns the raw results of one raycaster, while Names reduces them
 * to node names sorted from the front. Many cases change a tree step by step and query again, so
 * later expectations depend on the toggles set before them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "graphics_fixture.h"

using namespace engine;

namespace {

class RaycasterTest : public engine::testing::UiTest {
  protected:
    void SetUp() override {
        // The base fixture has to run first, because the next line uses the canvasNode it
        // provides.
        UiTest::SetUp();
        raycaster = canvasNode->AddComponent<GraphicRaycaster>();
    }
    // An image centred at screen point `centre` (the canvas is 1:1 with the screen).
    Node* AddImage(Node* parent, const std::string& name, Vector2 centre, Vector2 size) {
        Node* node = parent->CreateChild(name);
        RectTransform* rt = node->GetRectTransform();
        rt->SetSizeDelta(size);
        rt->SetPosition({centre.x, centre.y, 0});
        node->AddComponent<UiImage>();
        return node;
    }
    // Without an explicit raycaster the query goes to the fixture's own. Hits come back in
    // whatever order Raycast appended them.
    std::vector<RaycastHit> Hits(Vector2 p, GraphicRaycaster* r = nullptr) {
        std::vector<RaycastHit> hits;
        (r ? r : raycaster)->Raycast(p, hits);
        return hits;
    }
    // Sorting by descending depth puts the frontmost graphic first. Equal depths would come out in
    // no defined order, since std::sort is not stable.
    std::vector<std::string> Names(Vector2 p) {
        auto hits = Hits(p);
        std::sort(hits.begin(), hits.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.depth > b.depth; });
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.node->Name());
        return names;
    }

    GraphicRaycaster* raycaster = nullptr;
};

TEST_F(RaycasterTest, RegistersWhileEnabled) {
    // Reads the registry again on each call, so the same check works before and after the
    // raycaster is switched.
    auto has = [&] {
        const auto& all = Raycasters::All();
        return std::find(all.begin(), all.end(), raycaster) != all.end();
    };
    EXPECT_TRUE(has());
    EXPECT_TRUE(raycaster->IsRaycasterActive());
    raycaster->SetEnabled(false);
    EXPECT_FALSE(has());
    raycaster->SetEnabled(true);
    EXPECT_TRUE(has());
}

TEST_F(RaycasterTest, HitsEveryGraphicUnderThePointFrontmostDeepest) {
    Node* back = AddImage(canvasNode, "Back", {540, 960}, {400, 400});
    AddImage(back, "Child", {540, 960}, {100, 100});
    // Horizontally Back spans 340 to 740, Child 490 to 590 and Front 500 to 700. So x = 540 lies
    // on all three, while x = 400 lies on Back alone.
    AddImage(canvasNode, "Front", {600, 960}, {200, 200});
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"Front", "Child", "Back"}));
    EXPECT_EQ(Names({400, 960}), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(Names({100, 100}).empty());
    for (const auto& h : Hits({540, 960})) EXPECT_EQ(h.sortingOrder, 0);
}

TEST_F(RaycasterTest, SkipsWhatCannotBeHit) {
    Node* a = AddImage(canvasNode, "Inactive", {540, 960}, {100, 100});
    a->SetActive(false);
    AddImage(canvasNode, "Disabled", {540, 960}, {100, 100})
        ->GetComponent<UiImage>()
        ->SetEnabled(false);
    AddImage(canvasNode, "NoTarget", {540, 960}, {100, 100})
        ->GetComponent<UiImage>()
        ->SetRaycastTarget(false);
    Node* parent = AddImage(canvasNode, "InactiveParent", {540, 960}, {10, 10});
    // This image is active itself and larger than its parent, so only the inactive ancestor can
    // keep it from being hit.
    AddImage(parent, "UnderInactive", {540, 960}, {100, 100});
    parent->SetActive(false);
    EXPECT_TRUE(Names({540, 960}).empty());
}

TEST_F(RaycasterTest, MasksCutHitsOffAtTheirEdges) {
    Node* viewport = AddImage(canvasNode, "Viewport", {540, 960}, {200, 200});
    viewport->AddComponent<RectMask2D>();
    // With the viewport's own image out of the way, the list shows only what the mask lets
    // through.
    viewport->GetComponent<UiImage>()->SetRaycastTarget(false);
    // Content spans 240 to 840 and the viewport 440 to 640, so x = 700 is on the content but cut
    // off by the mask.
    AddImage(viewport, "Content", {540, 960}, {600, 600});
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"Content"}));
    EXPECT_TRUE(Names({700, 960}).empty());  // on the content, outside the mask

    // A stencil-style mask clips the same way and its hidden graphic still takes hits.
    viewport->GetComponent<RectMask2D>()->SetEnabled(false);
    // The rectangle mask was switched off just before, so any clipping seen from here on comes
    // from this component.
    auto* mask = viewport->AddComponent<Mask>();
    mask->SetShowMaskGraphic(false);
    viewport->GetComponent<UiImage>()->SetRaycastTarget(true);
    EXPECT_TRUE(Names({700, 960}).empty());
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"Content", "Viewport"}));

    mask->SetEnabled(false);
    // With both masks off, the overhanging content is hit again. The viewport is absent because
    // its image ends at x = 640.
    EXPECT_EQ(Names({700, 960}), (std::vector<std::string>{"Content"}));
}

TEST_F(RaycasterTest, CanvasGroupsThatStopBlockingLetThePointThrough) {
    Node* panel = AddImage(canvasNode, "Panel", {540, 960}, {300, 300});
    Node* inner = AddImage(panel, "Inner", {540, 960}, {200, 200});
    AddImage(inner, "Leaf", {540, 960}, {100, 100});
    auto* group = panel->AddComponent<CanvasGroup>();
    // The setting reaches down the tree: Inner and Leaf have no group of their own yet and stop
    // taking hits along with Panel.
    group->SetBlocksRaycasts(false);
    EXPECT_TRUE(Names({540, 960}).empty());

    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    // Cuts Inner and Leaf loose from the panel's group. Panel still does not block, so it stays
    // out of the result.
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"Leaf", "Inner"}));

    // Alpha 0 hides but still blocks.
    group->SetBlocksRaycasts(true);
    group->SetAlpha(0);
    // Inner follows the panel's group again, so all three images now depend on that group blocking
    // at alpha 0.
    innerGroup->SetIgnoreParentGroups(false);
    EXPECT_EQ(Names({540, 960}).size(), 3u);
}

TEST_F(RaycasterTest, NestedCanvasesAnswerThroughTheirOwnRaycaster) {
    AddImage(canvasNode, "Root", {540, 960}, {300, 300});
    Node* popup = canvasNode->CreateChild("Popup");
    auto* nested = popup->AddComponent<Canvas>();
    AddImage(popup, "Dialog", {540, 960}, {100, 100});
    // Dialog is under the same point, but it belongs to the nested canvas, so the root's raycaster
    // leaves it out even while the popup has no raycaster.
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"Root"}));

    auto* nestedRaycaster = popup->AddComponent<GraphicRaycaster>();
    auto inline_ = Hits({540, 960}, nestedRaycaster);
    // Stops the test here on a wrong count, before element 0 is read.
    ASSERT_EQ(inline_.size(), 1u);
    EXPECT_EQ(inline_[0].node->Name(), "Dialog");
    EXPECT_EQ(inline_[0].sortingOrder, 0);
    EXPECT_GT(inline_[0].depth, Hits({540, 960})[0].depth);  // drawn after the root's image

    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(5);
    auto sorted = Hits({540, 960}, nestedRaycaster);
    ASSERT_EQ(sorted.size(), 1u);
    EXPECT_EQ(sorted[0].sortingOrder, 5);

    // A disabled nested canvas hides its subtree without becoming a root of its own.
    nested->SetOverrideSorting(false);
    nested->SetEnabled(false);
    EXPECT_TRUE(Hits({540, 960}, nestedRaycaster).empty());
    EXPECT_EQ(Names({540, 960}), (std::vector<std::string>{"Root"}));
    EXPECT_FALSE(nested->IsRootCanvas());
    // No size is set on the popup in this test, so this checks that the canvas changes left its
    // rectangle at 100 by 100.
    EXPECT_EQ(popup->GetRectTransform()->Size(), Vector2(100, 100));
}

}  // namespace
