/*
 * Checks how a slider turns presses, drags and assigned values into its value, its change
 * notifications and the anchors of its fill and handle. The fixture builds the slider from plain
 * nodes and records the notified values in seen. The tests call the pointer handlers directly with
 * hand-made event data, so a press must come before the drag that continues it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/slider.h"
#include "rx/composite_disposable.h"
#include "tests/engine/ui/controls_fixture.h"

namespace uitest {
namespace {

// A 200 x 40 slider at (100, 100): its own rectangle is the track of both the fill and the
// 20-unit handle.
class SliderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        node = MakeRect(root, "Slider", {100, 100, 200, 40});
        Node* fillNode = node->CreateChild("Fill");
        fill = fillNode->GetRectTransform();
        // With no size of its own the fill covers just the area between its anchors, so the
        // anchors alone tell how much is filled.
        fill->SetSizeDelta({0, 0});
        Node* handleNode = node->CreateChild("Handle");
        handle = handleNode->GetRectTransform();
        // The handle's anchors meet at one x, so this is its whole width: 10 units either side of
        // the point that stands for the value.
        handle->SetSizeDelta({20, 0});
        slider = node->AddComponent<Slider>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->OnValueChanged().Subscribe([this](float v) { seen.push_back(v); }).AddTo(subs);
    }
    PointerEventData At(Vector2 p) {
        PointerEventData d;
        d.position = p;
        d.pressPosition = p;
        return d;
    }

    Node* node = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    Slider* slider = nullptr;
    std::vector<float> seen;
    rx::CompositeDisposable subs;  // gone before the fields its handlers write
};

struct PressCase {
    Slider::Direction direction;
    Vector2 press;
    float expected;  // value in 0..10
};

class SliderPress : public SliderTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(SliderPress, PressOnTheTrackJumpsToThePoint) {
    const PressCase& c = GetParam();
    // A vertical slider needs its long side upright. A press at y = 250 is then 150 / 200 = 0.75
    // of the way up: 7.5 from the bottom, 2.5 from the top.
    if (c.direction == Slider::Direction::BottomToTop ||
        c.direction == Slider::Direction::TopToBottom)
        node->GetRectTransform()->SetSizeDelta({40, 200});
    slider->SetDirection(c.direction);
    slider->SetMaxValue(10);
    PointerEventData d = At(c.press);
    slider->OnPointerDown(d);
    EXPECT_NEAR(slider->Value(), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SliderPress,
    ::testing::Values(PressCase{Slider::Direction::LeftToRight, {150, 120}, 2.5f},
                      PressCase{Slider::Direction::RightToLeft, {150, 120}, 7.5f},
                      PressCase{Slider::Direction::BottomToTop, {110, 250}, 7.5f},
                      PressCase{Slider::Direction::TopToBottom, {110, 250}, 2.5f},
                      // Past the ends: clamped.
                      PressCase{Slider::Direction::LeftToRight, {20, 120}, 0},
                      PressCase{Slider::Direction::LeftToRight, {900, 120}, 10}));

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->SetValue(0.25f);
    EXPECT_EQ(fill->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(fill->AnchorMax(), Vector2(0.25f, 1));
    EXPECT_EQ(handle->AnchorMin(), Vector2(0.25f, 0));
    EXPECT_EQ(handle->AnchorMax(), Vector2(0.25f, 1));
    slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_EQ(fill->AnchorMin(), Vector2(0.75f, 0));
    EXPECT_EQ(fill->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(handle->AnchorMin().x, 0.75f);
}

TEST_F(SliderTest, WholeNumbersClampAndNotifyOnlyOnChange) {
    slider->SetMinValue(1);
    slider->SetMaxValue(5);
    // Raising the minimum to 1 pushes the starting value up as well, so anything recorded so far
    // is dropped before counting.
    seen.clear();
    slider->SetWholeNumbers(true);
    slider->SetValue(2.4f);
    slider->SetValue(2.2f);  // still 2
    slider->SetValue(2.6f);
    slider->SetValue(99);
    slider->SetValueWithoutNotify(4);
    // 2.4 rounds to 2, 2.2 gives 2 again and stays silent, 2.6 rounds to 3 and 99 is clamped to 5.
    // The last 4 was set without notifying.
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 5}));
    EXPECT_EQ(slider->Value(), 4);
    // (4 - 1) / (5 - 1) = 0.75.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.75f);
    // A drag lands on whole steps too.
    PointerEventData d = At({100 + 200 * 0.6f, 120});
    // At value 4 the handle covers x = 240 to 260, so this press at 220 misses it and jumps.
    slider->OnPointerDown(d);
    EXPECT_EQ(slider->Value(), 3);  // 1 + 0.6 * 4 = 3.4
}

TEST_F(SliderTest, DraggingTheHandleDoesNotJumpToTheFinger) {
    slider->SetValue(0.5f);               // handle centre at x = 200
    PointerEventData d = At({206, 120});  // 6 units right of the handle's centre
    slider->OnPointerDown(d);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    d.position = {246, 120};
    slider->OnDrag(d);
    // The 6 units between finger and handle centre are kept: (246 - 6 - 100) / 200 = 0.7, where a
    // jump to the finger would give 0.73.
    EXPECT_NEAR(slider->Value(), 0.7f, 1e-5f);
    PointerEventData threshold;
    slider->OnInitializePotentialDrag(threshold);
    EXPECT_FALSE(threshold.useDragThreshold);
    slider->SetInteractable(false);
    d.position = {150, 120};
    slider->OnDrag(d);
    EXPECT_NEAR(slider->Value(), 0.7f, 1e-5f);
}

}  // namespace
}  // namespace uitest
