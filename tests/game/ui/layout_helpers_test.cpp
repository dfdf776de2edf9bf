/*
 * Runs four small UI helpers through whole frames and checks what they leave behind:
 * AutoLayoutCanceller switching layout components off, RectTransformLocatorScript moving a
 * rectangle onto a point of another, TextInfo writing application facts into a text, and FPS
 * showing a frame count. Tests add a helper to a node, set its options and then call Step, since
 * much of the work happens on the helper's first frame. Options that steer that first frame
 * therefore have to be set before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/ui/auto_layout_canceller.h"
#include "game/ui/fps.h"
#include "game/ui/rect_transform_locator_script.h"
#include "game/ui/text_info.h"
#include "layout_fixture.h"

using game::AutoLayoutCanceller;
using game::RectTransformLocatorScript;
using game::TextInfo;
using Layout = game::RectTransformLocatorScript::Layout;

namespace {

using namespace layouttest;

// Counts its own disable callbacks, to show which components were switched.
template <class Base>
class Counted : public Base {
  public:
    // Public so that a test can zero it after its own setup has switched the component off.
    int disables = 0;

  protected:
    void OnDisable() override {
        ++disables;
        // The base callback still runs, so the counted component shuts down as the real one does.
        Base::OnDisable();
    }
};

using LayoutCancellerTest = LayoutFixture;

// Covers the default timing, where the first frame is enough to trigger the switch-off without a
// call to Disable.
TEST_F(LayoutCancellerTest, SwitchesTheLayoutOffOnceOnItsFirstFrame) {
    Node* list = AddRect(canvasNode, "List", {}, {400, 800});
    auto* fitter = list->AddComponent<Counted<ContentSizeFitter>>();
    auto* aspect = list->AddComponent<Counted<AspectRatioFitter>>();
    auto* group = list->AddComponent<Counted<VerticalLayoutGroup>>();
    aspect->SetEnabled(false);
    // Switching it off by hand was counted as well; from zero, any later count would come from the
    // canceller.
    aspect->disables = 0;
    auto* canceller = list->AddComponent<AutoLayoutCanceller>();
    Step();
    EXPECT_TRUE(canceller->Disabled());
    EXPECT_FALSE(fitter->Enabled());
    EXPECT_FALSE(group->Enabled());
    EXPECT_FALSE(aspect->Enabled());
    EXPECT_EQ(fitter->disables, 1);
    EXPECT_EQ(group->disables, 1);
    EXPECT_EQ(aspect->disables, 0);  // already off: left alone

    // A second request changes nothing, even after someone switched the group back on.
    group->SetEnabled(true);
    // The canceller has already done its work, so this call returns without touching the group,
    // which stays on.
    canceller->Disable();
    EXPECT_TRUE(group->Enabled());
}

TEST_F(LayoutCancellerTest, CustomTimingWaitsForTheRequest) {
    Node* list = AddRect(canvasNode, "List", {}, {400, 800});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    auto* canceller = list->AddComponent<AutoLayoutCanceller>();
    // This has to come before the first Step, as the default timing would switch the group off in
    // that frame.
    canceller->SetCancelTiming(AutoLayoutCanceller::CancelTimingEnum::Custom);
    Step();
    EXPECT_TRUE(group->Enabled());
    canceller->Disable();
    EXPECT_FALSE(group->Enabled());
}

TEST_F(LayoutCancellerTest, ANodeWithoutLayoutComponentsIsFine) {
    auto* canceller =
        AddRect(canvasNode, "Plain", {}, {10, 10})->AddComponent<AutoLayoutCanceller>();
    // With nothing to switch off, the canceller still records itself as done.
    Step();
    EXPECT_TRUE(canceller->Disabled());
}

class LocatorTest : public LayoutFixture {
  protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        // Target: 200 x 100 with its bottom-left corner at (100, 300) and an off-centre pivot.
        targetNode = AddRect(canvasNode, "Target", {}, {200, 100});
        RectTransform* t = targetNode->GetRectTransform();
        t->SetAnchorMin({0, 0});
        t->SetAnchorMax({0, 0});
        t->SetPivot({0.25f, 0.2f});
        // The anchors sit at the canvas's bottom-left corner, so this is the pivot's position. The
        // rectangle's corner follows as 150 - 0.25 * 200 = 100 and 320 - 0.2 * 100 = 300.
        t->SetAnchoredPosition({150, 320});
        // The located rectangle sits under a moved, scaled parent.
        Node* parent = AddRect(canvasNode, "Parent", {-200, 100}, {300, 300});
        // With the parent moved and doubled in scale, a world point written straight into the
        // marker's local position would land elsewhere, so the locator has to convert it.
        parent->GetTransform().SetLocalScale({2, 2, 1});
        markerNode = AddRect(parent, "Marker", {}, {10, 10});
        locator = markerNode->AddComponent<RectTransformLocatorScript>();
        locator->SetTarget(t);
    }
    Vector3 MarkerWorld() const { return markerNode->GetTransform().Position(); }

    Node* targetNode = nullptr;
    Node* markerNode = nullptr;
    RectTransformLocatorScript* locator = nullptr;
};

// The target spans x from 100 to 300 and y from 300 to 400, which gives the edge and corner
// points. Both the computed point and the marker's final place are checked, and the marker starts
// each later case from where the last one left it.
TEST_F(LocatorTest, PlacesOnEachAnchorPointOfTheTarget) {
    struct Case {
        Layout layout;
        Vector3 world;
    };
    const Case cases[] = {
        {Layout::TopLeft, {100, 400, 0}},      {Layout::TopCenter, {200, 400, 0}},
        {Layout::TopRight, {300, 400, 0}},     {Layout::MiddleLeft, {100, 350, 0}},
        {Layout::MiddleCenter, {150, 320, 0}},  // the pivot, not the centre (200, 350)
        {Layout::MiddleRight, {300, 350, 0}},  {Layout::BottomLeft, {100, 300, 0}},
        {Layout::BottomCenter, {200, 300, 0}}, {Layout::BottomRight, {300, 300, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        locator->SetLayout(c.layout);
        ExpectNear(locator->TargetPoint(), c.world);
        locator->Locate();
        ExpectNear(MarkerWorld(), c.world);
        EXPECT_EQ(markerNode->GetRectTransform()->LocalPosition().z, 0);
    }
}

TEST_F(LocatorTest, FollowsAMovingTargetOnlyWhenAsked) {
    locator->SetLayout(Layout::BottomLeft);
    locator->SetLocateStart(true);
    Step();
    ExpectNear(MarkerWorld(), {100, 300, 0});

    // The pivot moves to (250, 420), so the bottom-left corner moves to (250 - 50, 420 - 20) =
    // (200, 400).
    targetNode->GetRectTransform()->SetAnchoredPosition({250, 420});
    Step();
    ExpectNear(MarkerWorld(), {100, 300, 0});  // no per-frame locating yet

    locator->SetLocateUpdate(true);
    Step();
    ExpectNear(MarkerWorld(), {200, 400, 0});
    // Moved by hand while the target stays: the point did not move, so nothing happens.
    markerNode->GetRectTransform()->SetAnchoredPosition({0, 0});
    Step();
    // Per-frame locating reacts to a change of the target point, not to a displaced marker, so the
    // marker does not return.
    EXPECT_NE(MarkerWorld(), Vector3(200, 400, 0));
}

TEST_F(LocatorTest, LocatesWhenEnabledWhenAsked) {
    locator->SetLayout(Layout::TopRight);
    locator->SetLocateEnable(true);
    markerNode->SetActive(false);
    Step();
    // No Step follows, so the marker must be placed during activation itself. The option was set
    // after the component had first been enabled, which is why the node is switched off and on
    // again.
    markerNode->SetActive(true);
    ExpectNear(MarkerWorld(), {300, 400, 0});
}

TEST_F(LocatorTest, WithoutATargetNothingMoves) {
    // Both the direct call and the per-frame path have to cope with a null target, and the marker
    // keeps its place.
    locator->SetTarget(nullptr);
    locator->SetLocateUpdate(true);
    const Vector3 before = MarkerWorld();
    locator->Locate();
    Step();
    ExpectNear(MarkerWorld(), before);
}

class TextInfoTest : public LayoutFixture {
  protected:
    void TearDown() override {
        // The platform set by a test is process-wide and would otherwise carry over into later
        // tests.
        Application::ResetForTests();
        LayoutFixture::TearDown();
    }
};

// The word is replaced wherever it occurs, and a text without it stays as it was. A word made of
// spaces alone counts as no word, so the value takes over the whole text.
TEST_F(TextInfoTest, WritesTheValueInPlaceOfTheWordOrAsTheWholeText) {
    Application::SetPlatform(RuntimePlatform::Android);
    // Read at run time, so the expected texts follow whatever version the application reports.
    const std::string version = Application::Version();
    struct Case {
        TextInfo::Info info;
        std::string replace, before, after;
    };
    const std::vector<Case> cases{
        {TextInfo::Info::ApplicationVersion, "#v", "Ver. #v (#v)",
         "Ver. " + version + " (" + version + ")"},
        {TextInfo::Info::ApplicationVersion, "", "Ver. #v", version},
        {TextInfo::Info::ApplicationVersion, "  ", "Ver. #v", version},
        {TextInfo::Info::ApplicationVersion, "#none", "Ver. #v", "Ver. #v"},
        {TextInfo::Info::Platform, "", "x", "Android"},
        {TextInfo::Info::ProductName, "", "x", Application::ProductName()},
        {TextInfo::Info::CompanyName, "", "x", Application::CompanyName()},
        {TextInfo::Info::EngineVersion, "", "x", Application::EngineVersion()},
        {TextInfo::Info::None, "", "x", ""},
        // The value contains the word: replaced once per occurrence, no runaway.
        {TextInfo::Info::ProductName, "Q", "Q-Q",
         Application::ProductName() + "-" + Application::ProductName()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + " / " + c.replace);
        Node* node = AddRect(canvasNode, "Info", {}, {100, 20});
        auto* text = node->AddComponent<Text>();
        text->SetText(c.before);
        auto* info = node->AddComponent<TextInfo>();
        info->SetInfo(c.info);
        info->SetReplace(c.replace);
        // The text is written in this frame, after the info and the word have been set.
        Step();
        EXPECT_EQ(text->GetText(), c.after);
    }
}

// An explicitly given text takes precedence over the one on the helper's own node, which must keep
// its content.
TEST_F(TextInfoTest, WritesIntoTheGivenTextElement) {
    Node* label = AddRect(canvasNode, "Label", {}, {100, 20});
    auto* target = label->AddComponent<Text>();
    Node* node = AddRect(canvasNode, "Info", {}, {100, 20});
    auto* own = node->AddComponent<Text>();
    own->SetText("own");
    auto* info = node->AddComponent<TextInfo>();
    info->SetInfo(TextInfo::Info::ProductName);
    info->SetTextComponent(target);
    Step();
    EXPECT_EQ(target->GetText(), Application::ProductName());
    EXPECT_EQ(own->GetText(), "own");
}

using FpsTest = LayoutFixture;

TEST_F(FpsTest, ShowsTheFramesOfTheLastSecond) {
    auto* text = AddRect(canvasNode, "Fps", {}, {100, 20})->AddComponent<Text>();
    text->SetText("-");
    AddRect(canvasNode, "Fps", {}, {100, 20})->AddComponent<game::FPS>();  // no text: idle
    text->GetNode()->AddComponent<game::FPS>();
    // 30 frames are half a second, too early for a first value.
    Steps(30);
    EXPECT_EQ(text->GetText(), "-");  // not a second yet
    Steps(40);
    // 70 frames are about 1.17 seconds, so one refresh has happened. Had the text still been the
    // dash, std::stoi would throw and fail the test.
    const int first = std::stoi(text->GetText());
    EXPECT_GE(first, 60);
    EXPECT_LE(first, 61);  // the first refresh may count the starting frame
    // By frame 190 more than three seconds have passed, so the value comes from a later full
    // second, without the starting frame.
    Steps(120);
    EXPECT_EQ(text->GetText(), "60");
    // At 30 frames per second it shows 30.
    for (int i = 0; i < 90; ++i) Step(1.0 / 30.0);
    // 90 slow frames last three seconds, long enough to get past a second that mixes both rates;
    // one extra frame is tolerated.
    const int slow = std::stoi(text->GetText());
    EXPECT_GE(slow, 30);
    EXPECT_LE(slow, 31);
}

}  // namespace
