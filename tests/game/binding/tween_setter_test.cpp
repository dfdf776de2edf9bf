/*
 * Checks the tween setters: Set(index) starts the tween described by that setting, which then
 * advances as frames are stepped. A new Set first completes a tween already running on the same
 * target, and the immediate flag brings the target to its end value within the call. Most tests
 * move a panel's anchored position with linear one-second tweens, so the expected values follow
 * from the number of frames. A tween belongs to its target and not to the setter, so it outlives
 * the setter but ends with the target.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/binding/setter_tween_anchored_position.h"
#include "game/binding/setter_tween_canvas_group_alpha.h"
#include "game/binding/setter_tween_color.h"
#include "game/binding/setter_tween_color_alpha.h"
#include "game/binding/setter_tween_scale.h"
#include "setter_fixture.h"

using namespace game;

namespace {

using namespace settertest;

class TweenSetterTest : public SetterFixture {
  protected:
    void SetUp() override {
        SetterFixture::SetUp();
        node = Add("Panel");
        rt = node->GetRectTransform();
        // Set before any tween runs; this is the value the setter later reports as its default.
        rt->SetAnchoredPosition({5, 5});
        move = node->AddComponent<SetterTweenAnchoredPosition>();
    }
    // A linear setting over one second.
    template <class T>
    static SetterTweenSetting<T> Linear(T start, T end) {
        return LinearAs<SetterTweenSetting<T>>(start, end);
    }
    // Takes the setting type itself, for setters that are used through their own Setting type, as
    // the colour ones are. Fields not written here keep their defaults, so the setting is enabled,
    // has no delay and uses its own start and end.
    template <class Setting, class T>
    static Setting LinearAs(T start, T end) {
        Setting s;
        s.Start = start;
        s.End = end;
        s.EaseType = tween::Ease::Linear;
        s.Duration = 1;
        return s;
    }
    Node* node = nullptr;
    RectTransform* rt = nullptr;
    SetterTweenAnchoredPosition* move = nullptr;
};

TEST_F(TweenSetterTest, RunsFromStartToEndOverFrames) {
    move->SetSettings({Linear<Vector2>({0, 0}, {100, 0})});
    move->Set(0);
    ExpectNear(rt->AnchoredPosition(), {0, 0});  // the start is written at once
    EXPECT_TRUE(tween::IsTweening(rt->InstanceId()));
    // 30 frames of 1/60 second are half of the duration, so x is about 50. The 31 that follow make
    // 61, one more than needed, so that rounding in the summed time cannot leave the tween
    // unfinished.
    Steps(30);
    ExpectNear(rt->AnchoredPosition(), {50, 0}, 1);
    Steps(31);
    ExpectNear(rt->AnchoredPosition(), {100, 0});
    EXPECT_FALSE(tween::IsTweening(rt->InstanceId()));
}

TEST_F(TweenSetterTest, ASecondSetFinishesTheRunningTweenFirst) {
    auto again = Linear<Vector2>({0, 0}, {300, 0});
    // The start of {0, 0} is ignored for this entry; the tween begins wherever the target is.
    again.StartCurrent = true;
    move->SetSettings({Linear<Vector2>({0, 0}, {100, 0}), again});
    move->Set(0);
    Steps(30);
    move->Set(1);
    // The first tween jumped to its end, and the second starts from there.
    ExpectNear(rt->AnchoredPosition(), {100, 0});
    // The first tween was completed and removed, not left running beside the second.
    EXPECT_EQ(tween::ActiveCount(), 1);
    Steps(61);
    ExpectNear(rt->AnchoredPosition(), {300, 0});

    // The same entry again restarts it from its start value.
    move->Set(0);
    Steps(30);
    move->Set(0);
    ExpectNear(rt->AnchoredPosition(), {0, 0});
}

TEST_F(TweenSetterTest, ImmediateEndsInTheSameCall) {
    move->SetSettings({Linear<Vector2>({0, 0}, {100, 40})});
    // The third argument is the immediate flag; no frame is stepped, and no tween is left behind.
    move->Set(0, 0, true);
    ExpectNear(rt->AnchoredPosition(), {100, 40});
    EXPECT_FALSE(tween::IsTweening(rt->InstanceId()));
}

TEST_F(TweenSetterTest, EndDefaultReturnsToTheValueFoundFirst) {
    auto away = Linear<Vector2>({0, 0}, {100, 0});
    auto back = Linear<Vector2>({100, 0}, {0, 0});
    // Overrides the end of {0, 0} written above, so the tween goes to the default, {5, 5}.
    back.EndDefault = true;
    move->SetSettings({away, back});
    // The first Set takes the default, {5, 5}, before it moves the target.
    move->Set(0, 0, true);
    rt->SetAnchoredPosition({70, 70});  // later changes do not move the default
    move->Set(1, 0, true);
    ExpectNear(move->Default(), {5, 5});
    ExpectNear(rt->AnchoredPosition(), {5, 5});
}

TEST_F(TweenSetterTest, DelayHoldsTheStartValue) {
    auto s = Linear<Vector2>({0, 0}, {100, 0});
    s.Delay = 0.5f;
    move->SetSettings({s});
    move->Set(0);
    // 25 frames are about 0.42 seconds, still inside the delay of 0.5. With the next 65 it is 90
    // frames or 1.5 seconds, which is the delay plus the full duration.
    Steps(25);
    ExpectNear(rt->AnchoredPosition(), {0, 0});
    Steps(65);
    ExpectNear(rt->AnchoredPosition(), {100, 0});
}

TEST_F(TweenSetterTest, DisabledOrMissingSettingsDoNothing) {
    auto* group = node->AddComponent<CanvasGroup>();
    group->SetAlpha(0.8f);
    auto* fade = node->AddComponent<SetterTweenCanvasGroupAlpha>();
    auto off = Linear<float>(0, 1);
    off.Enable = false;
    fade->SetSettings({off});
    // Index 0 is the disabled setting, while 1 and -1 lie outside the list. The start value must
    // not be written either, so alpha stays at 0.8 instead of dropping to 0.
    for (int index : {0, 1, -1}) {
        fade->Set(index);
        Steps(2);
        EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
        EXPECT_EQ(tween::ActiveCount(), 0);
    }
    // A disabled setting still takes up its index, so the working one is reached as 1.
    fade->SetSettings({off, Linear<float>(0, 1)});
    fade->Set(1, 0, true);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
}

TEST_F(TweenSetterTest, NothingWithoutTheComponentUntilItExists) {
    auto* fade = node->AddComponent<SetterTweenCanvasGroupAlpha>();
    fade->SetSettings({Linear<float>(0, 0.5f)});
    fade->Set(0, 0, true);
    EXPECT_EQ(tween::ActiveCount(), 0);
    auto* group = node->AddComponent<CanvasGroup>();
    fade->Set(0, 0, true);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    // The default was not fixed by the first, fruitless Set. It was read once the group existed,
    // when its alpha was still 1.
    EXPECT_FLOAT_EQ(fade->Default(), 1.0f);
}

TEST_F(TweenSetterTest, ColourSettersAndTheirDefaults) {
    auto* image = node->AddComponent<UiImage>();
    image->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    auto* alpha = node->AddComponent<SetterTweenColorAlpha>();
    auto* color = node->AddComponent<SetterTweenColor>();
    EXPECT_EQ(SetterTweenColor::Setting{}.Start, Color::White());
    EXPECT_EQ(SetterTweenColor::Setting{}.End, Color::White());
    EXPECT_EQ(SetterTweenColorAlpha::Setting{}.Start, 1.0f);
    EXPECT_EQ(SetterTweenColorAlpha::Setting{}.End, 1.0f);

    alpha->SetSettings({LinearAs<SetterTweenColorAlpha::Setting>(1.0f, 0.0f)});
    alpha->Set(0);
    Steps(30);
    const Color half = image->Color();
    // Half a second into a fade from 1 to 0 leaves about 0.5; the tolerance allows for one frame,
    // which is worth about 0.017.
    EXPECT_NEAR(half.a, 0.5f, 0.02f);
    ExpectNear(half.WithAlpha(1), Color(0.2f, 0.4f, 0.6f, 1));  // only the alpha moves

    // Both tween the same graphic: the colour tween completes the alpha tween first.
    color->SetSettings({LinearAs<SetterTweenColor::Setting>(Color(1, 0, 0, 1), Color(0, 0, 1, 1))});
    color->Set(0);
    // One and not two, because both setters tween the same image and the alpha tween was completed
    // first.
    EXPECT_EQ(tween::ActiveCount(), 1);
    Steps(61);
    ExpectNear(image->Color(), Color(0, 0, 1, 1));
}

TEST_F(TweenSetterTest, ScaleOfAPlainTransform) {
    // Created directly, since Add gives its nodes a size through a rect transform. The three axes
    // end at different values, so a mixed-up axis would show.
    Node* plain = scene.CreateRoot("Plain", Node::Kind::Plain);
    auto* scale = plain->AddComponent<SetterTweenScale>();
    scale->SetSettings({Linear<Vector3>({1, 1, 1}, {2, 3, 4})});
    scale->Set(0);
    Steps(61);
    ExpectNear(plain->GetTransform().LocalScale(), {2, 3, 4});
}

TEST_F(TweenSetterTest, SurvivesTheSetterOrTheTargetGoingAway) {
    move->SetSettings({Linear<Vector2>({0, 0}, {100, 0})});
    move->Set(0);
    // The setter goes away while its tween has barely begun, and the remaining frames still carry
    // the panel to 100.
    Object::Destroy(move);
    Steps(61);  // the tween does not need its setter
    ExpectNear(rt->AnchoredPosition(), {100, 0});

    auto* scale = node->AddComponent<SetterTweenScale>();
    scale->SetSettings({Linear<Vector3>({1, 1, 1}, {2, 2, 2})});
    scale->Set(0);
    Object::Destroy(node);
    // Three frames are far less than the one-second duration, so the count of 0 means that the
    // tween was dropped and did not simply finish.
    Steps(3);  // the target is gone: the tween stops quietly
    EXPECT_EQ(tween::ActiveCount(), 0);
}

}  // namespace
