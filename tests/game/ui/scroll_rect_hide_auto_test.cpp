/*
 * Checks that items of a scrolled content are switched off while they lie outside the viewport and
 * back on when they return. The fixture builds a viewport with a content node and a hider on the
 * viewport; each test adds items, runs frames and reads the items' state. Targets are collected on
 * the first frame by default, so items and settings have to be in place before the first Frame
 * call.
 */
#include "game/ui/scroll_rect_hide_auto.h"

#include <vector>

#include "engine/ui/canvas_group.h"
#include "tests/support/scene_fixture.h"

namespace {

using namespace engine;
using game::ScrollRectHideAuto;
using Target = ScrollRectHideAuto::TargetEnum;

// A 400 x 200 viewport centred at the origin of its canvas position, and a content of children
// 100 x 100 each.
class HideAutoTest : public engine::testing::SceneTest {
  protected:
    // The content has zero size and stays centred in the view, so a child's anchored position is
    // its offset from the viewport's centre.
    HideAutoTest() {
        Node* canvas = AddCanvas();
        Node* view = canvas->CreateChild("View");
        view->GetRectTransform()->SetSizeDelta({400, 200});
        content = view->CreateChild("Content");
        content->GetRectTransform()->SetSizeDelta({0, 0});
        hider = view->AddComponent<ScrollRectHideAuto>();
        hider->SetViewport(view->GetRectTransform());
        hider->SetContentRoot(content->GetRectTransform());
    }
    CanvasGroup* Child(Vector2 at) {
        Node* n = content->CreateChild("Item");
        n->GetRectTransform()->SetAnchoredPosition(at);
        return n->AddComponent<CanvasGroup>();
    }
    Node* content = nullptr;
    ScrollRectHideAuto* hider = nullptr;
};

// Edges that just meet count as visible: a child at x 250 starts at 250 - 50 = 200, the viewport's
// right edge, and shows, while one at 250.5 starts at 200.5 and hides.
TEST_F(HideAutoTest, ChildrenOutsideTheViewportHideAndTouchingEdgesCount) {
    struct Case {
        Vector2 at;
        bool visible;
    };
    // The viewport spans x -200..200, y -100..100; a child spans its centre ± 50.
    const Case cases[] = {{{0, 0}, true},     {{250, 0}, true},   {{-250, 0}, true},
                          {{0, 150}, true},   {{0, -150}, true},  {{250.5f, 0}, false},
                          {{0, -151}, false}, {{400, 400}, false}};
    std::vector<CanvasGroup*> groups;
    for (const Case& c : cases) groups.push_back(Child(c.at));
    Frame();  // collected on the first frame
    ASSERT_EQ(hider->TargetComponents().size(), std::size(cases));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(groups[i]->Alpha(), cases[i].visible ? 1 : 0);
        EXPECT_EQ(groups[i]->BlocksRaycasts(), cases[i].visible);
        EXPECT_EQ(groups[i]->Interactable(), cases[i].visible);
    }
    // Clearing also restores what was hidden: the last case, at (400, 400), had alpha 0 until
    // here.
    hider->ClearTarget();
    EXPECT_FLOAT_EQ(groups.back()->Alpha(), 1);
    EXPECT_TRUE(hider->TargetComponents().empty());
}

TEST_F(HideAutoTest, AFadingChildKeepsItsAlphaAndExcludedOrInactiveChildrenAreLeftAlone) {
    CanvasGroup* fading = Child({900, 0});
    // An alpha that is neither 0 nor 1 is left as it is, yet the child still stops taking raycasts
    // while outside.
    fading->SetAlpha(0.5f);
    CanvasGroup* excluded = Child({900, 0});
    hider->SetExcludeObject({excluded->GetNode()});
    CanvasGroup* inactive = Child({900, 0});
    inactive->GetNode()->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(fading->Alpha(), 0.5f);
    EXPECT_FALSE(fading->BlocksRaycasts());
    EXPECT_FLOAT_EQ(excluded->Alpha(), 1);
    // Only the fading child was collected; the excluded and the inactive one never became targets.
    EXPECT_EQ(hider->TargetComponents().size(), 1u);
}

TEST_F(HideAutoTest, WithAScrollRootOnlyFramesInWhichItMovedRecompute) {
    CanvasGroup* item = Child({0, 0});
    hider->SetScrollRoot(content->GetRectTransform());
    Frame();
    EXPECT_FLOAT_EQ(item->Alpha(), 1);
    item->GetRectTransform()->SetAnchoredPosition({900, 0});  // the item moves, the root does not
    Frame(2);
    EXPECT_FLOAT_EQ(item->Alpha(), 1);
    // One unit of root movement is enough to recompute: the item now spans x 851..951, beyond the
    // edge at 200.
    content->GetRectTransform()->SetAnchoredPosition({1, 0});
    Frame();
    EXPECT_FLOAT_EQ(item->Alpha(), 0);
    // A wider viewport (a window turned to landscape) brings it back without the root moving.
    hider->Viewport()->SetSizeDelta({2000, 200});
    // The viewport now spans x -1000..1000, which holds the item's 851..951.
    Frame();
    EXPECT_FLOAT_EQ(item->Alpha(), 1);
}

TEST_F(HideAutoTest, NodeAndImageTargetsSwitchTheirKind) {
    hider->SetTargetComponent(Target::Node);
    hider->SetSearchTiming(ScrollRectHideAuto::SearchEnum::Custom);
    Node* far = Child({900, 0})->GetNode();
    Frame();
    EXPECT_TRUE(far->ActiveSelf());  // custom timing: nothing until asked
    // Collects the targets and applies their visibility at once, with no frame in between.
    hider->UpdateTraget();
    EXPECT_FALSE(far->ActiveSelf());
    far->GetRectTransform()->SetAnchoredPosition({0, 0});
    // After that first request the per-frame check runs by itself, and a node it switched off is
    // still tracked, so it can come back.
    Frame();
    EXPECT_TRUE(far->ActiveSelf());
}

}  // namespace
