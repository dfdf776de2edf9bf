/*
 * A panel slides between a hide place and a show place on a 1080 by 1920 canvas, and the tests
 * check its position, alpha, input and active state. The fixture puts the hide place to the right
 * and the show place at (0, 100), then runs a frame. Tests call Show or Hide, where a first
 * argument of true skips the motion, and otherwise wait it out.
 */
#include "game/ui/canvas_transition.h"

#include "engine/ui/canvas_group.h"
#include "tests/support/scene_fixture.h"

namespace {

using namespace engine;
using game::CanvasTransition;
using game::Potision;

class TransitionTest : public engine::testing::SceneTest {
  protected:
    TransitionTest() {
        Node* panel = AddCanvas()->CreateChild("Panel");
        group = panel->AddComponent<CanvasGroup>();
        t = panel->AddComponent<CanvasTransition>();
        t->HidePotisionType = Potision::Right;  // 1080 on this canvas
        t->ShowPosition = {0, 100};
        Frame();
    }
    Vector2 At() const { return t->GetRectTransform()->AnchoredPosition(); }
    bool Active() const { return t->GetNode()->ActiveSelf(); }

    CanvasGroup* group = nullptr;
    CanvasTransition* t = nullptr;
};

TEST_F(TransitionTest, ShowSlidesInFromTheHidePositionAndTakesInputOnlyAtRest) {
    t->Show();
    EXPECT_EQ(At(), Vector2(1080, 0));
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->BlocksRaycasts());
    Wait(0.25);
    // Partway at 0.25 s; after 0.55 s in total the motion must have ended.
    EXPECT_GT(At().x, 0);
    EXPECT_LT(At().x, 1080);
    Wait(0.3);
    EXPECT_EQ(At(), Vector2(0, 100));
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(group->BlocksRaycasts());
}

TEST_F(TransitionTest, RepeatedRequestsAreIgnoredUnlessReset) {
    t->Show(true);
    // A place the transition would not choose, so that an ignored request shows by leaving it
    // alone.
    t->GetRectTransform()->SetAnchoredPosition({5, 5});
    t->Show(true);
    EXPECT_EQ(At(), Vector2(5, 5));  // ignored
    t->Show(false, true);             // played again from the hide position
    EXPECT_EQ(At(), Vector2(1080, 0));
    t->CancelSame = false;
    t->Show(true);
    EXPECT_EQ(At(), Vector2(0, 100));
}

TEST_F(TransitionTest, SkippedHideRestsHiddenBeforeReturning) {
    t->Show(true);
    t->Hide(true);
    EXPECT_EQ(At(), Vector2(1080, 0));
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_EQ(t->LastOperation(), -1);
}

TEST_F(TransitionTest, ShowDuringAHideCompletesTheHideFirst) {
    int disables = 0;
    struct Probe : Component {
        int* count = nullptr;
        void OnDisable() override {
            if (count) ++*count;
        }
    };
    Probe* probe = t->GetNode()->AddComponent<Probe>();
    probe->count = &disables;
    t->Show(true);
    t->Hide();
    Wait(0.2);
    // One call does both: it ends the half-done hide, deactivating the node, then activates it and
    // starts the show from the hide place.
    t->Show();
    EXPECT_EQ(disables, 1);  // the hide ran to its end, node deactivated
    EXPECT_TRUE(Active());
    EXPECT_EQ(At(), Vector2(1080, 0));
    Wait(0.6);
    EXPECT_EQ(At(), Vector2(0, 100));
    probe->count = nullptr;  // the fixture's scene disables it again after `disables` is gone
}

TEST_F(TransitionTest, CurrentAndEdgePositionsAreTakenWhenAsked) {
    EXPECT_FLOAT_EQ(t->PositionTop(), 1920);
    EXPECT_FLOAT_EQ(t->PositionLeft(), -1080);
    t->ShowPotisionType = Potision::Current;
    t->HidePotisionType = Potision::Bottom;
    t->GetRectTransform()->SetAnchoredPosition({30, 40});
    t->Hide(true);
    EXPECT_EQ(At(), Vector2(0, -1920));
    t->AutoActive = false;
    t->Fade = false;
    // `Current` is read at the time of the request, not remembered from (30, 40), so the panel
    // stays where the hide left it.
    t->Show(true);  // "current" is now the hidden place
    EXPECT_EQ(At(), Vector2(0, -1920));
}

}  // namespace
