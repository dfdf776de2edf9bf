/*
 * Tests how buttons and toggles react to input, interactability and groups. Button tests mostly
 * inject touches or mouse moves, flush them through the input path, and read the outcome from the
 * image colour and a click counter. Toggle tests call the click handler directly and compare a log
 * of change events. Both fixtures hold their subscriptions in a container declared after the state
 * that the handlers write.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "rx/composite_disposable.h"
#include "tests/engine/ui/controls_fixture.h"

namespace uitest {
namespace {

// Gives each selection state its own colour, so a test can tell the state from the tint alone. The
// default fade of 0 makes changes visible at once.
ColorBlock DistinctColors(float fade = 0) {
    ColorBlock c;
    c.NormalColor = {1, 1, 1, 1};
    c.HighlightedColor = {0, 1, 0, 1};
    c.PressedColor = {1, 0, 0, 1};
    c.SelectedColor = {0, 0, 1, 1};
    c.DisabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    c.FadeDuration = fade;
    return c;
}

class ButtonTest : public InputUiFixture {
  protected:
    void SetUp() override {
        // Provides root and inject, so it must come before the button is built.
        InputUiFixture::SetUp();
        // The button covers x 100 to 300 and y 100 to 180. Touches at (150, 130) land on it, while
        // (500, 500) and (900, 900) miss.
        Node* n = MakeImage(root, "Button", {100, 100, 200, 80});
        image = n->GetComponent<UiImage>();
        button = n->AddComponent<Button>();
        button->SetColors(DistinctColors());
        button->OnClick().Subscribe([this](rx::Unit) { ++clicks; }).AddTo(subs);
        Step();
    }
    Color Tint() const { return image->Color(); }

    UiImage* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    // Members are destroyed in reverse order of declaration, so this has to stay below clicks.
    rx::CompositeDisposable subs;  // gone before the fields its handlers write
};

TEST_F(ButtonTest, TapClicksAndTheColourFollowsThePress) {
    EXPECT_EQ(button->TargetGraphic(), image);  // the graphic on its node by default
    EXPECT_EQ(Tint(), Color::White());
    inject->TouchDown(0, {150, 130});
    Flush(0);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(Tint(), Color::Red());
    // Pressing changes the colour but does not count as a click; that comes with the release.
    EXPECT_EQ(clicks, 0);
    inject->TouchUp(0);
    Flush();
    EXPECT_EQ(clicks, 1);
    // Released: it keeps the selection until something else is pressed.
    EXPECT_EQ(Tint(), Color::Blue());
    // A tap on empty space takes the selection away from the button, which returns to its normal
    // colour without another click.
    inject->Tap(1, {900, 900});
    Flush();
    EXPECT_EQ(Tint(), Color::White());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, MouseHoverHighlights) {
    inject->MouseMove({150, 130});
    Flush();
    EXPECT_EQ(Tint(), Color::Green());
    inject->MouseMove({500, 500});
    Flush();
    EXPECT_EQ(Tint(), Color::White());
}

TEST_F(ButtonTest, NotInteractableOrBlockedByACanvasGroupMeansNoClicksAndDisabledColour) {
    button->SetInteractable(false);
    // Switching the button itself off recolours it immediately, with no frame in between, unlike
    // the canvas group further down.
    EXPECT_EQ(Tint(), DistinctColors().DisabledColor);
    // A press from code is refused just like a tap, so the count checked below covers both routes.
    button->Press();
    inject->Tap(0, {150, 130});
    Flush();
    EXPECT_EQ(clicks, 0);

    button->SetInteractable(true);
    EXPECT_EQ(Tint(), Color::White());
    auto* group = root->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Step();  // groups are looked at once a frame
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(Tint(), DistinctColors().DisabledColor);
    button->Press();
    EXPECT_EQ(clicks, 0);
    group->SetInteractable(true);
    // The button notices the group's change only on the next frame, so Press would still be
    // refused without this step.
    Step();
    EXPECT_EQ(Tint(), Color::White());
    button->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TintFadesOverTheFadeDuration) {
    button->SetColors(DistinctColors(0.1f));
    PointerEventData d;
    button->OnPointerDown(d);
    EXPECT_EQ(Tint(), Color::White());  // the fade starts from the current colour
    // Half of the 0.1 fade has passed. From white to red, green falls from 1 to about 0.5, while
    // red is 1 at both ends and must not move.
    Step(0.05);
    EXPECT_NEAR(Tint().g, 0.5f, 0.02f);
    EXPECT_NEAR(Tint().r, 1.0f, 1e-4f);
    // The total is now 0.11, past the end of the fade, so the tint must equal the target exactly
    // rather than nearly.
    Step(0.06);
    EXPECT_EQ(Tint(), Color::Red());
}

TEST_F(ButtonTest, DraggingAListUnderTheButtonScrollsInsteadOfClicking) {
    // A horizontal list whose content holds the button.
    Node* view = MakeImage(root, "View", {0, 0, 600, 300});
    // The content is 1200 wide in a view of 600, which leaves room to scroll left.
    Node* content = MakeRect(view, "Content", {0, 0, 1200, 300});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content->GetRectTransform());
    scroll->SetVertical(false);
    // The drag below still starts at (150, 130), so the button has to keep its place on the screen
    // when it changes parent.
    button->GetNode()->SetParent(content, true);
    Step();
    inject->Drag(0, {150, 130}, {50, 130}, 5);
    Flush();
    EXPECT_EQ(clicks, 0);
    // The finger travels 100 to the left; the check asks only that the content followed by more
    // than 50.
    EXPECT_LT(content->GetRectTransform()->AnchoredPosition().x, -50);
    EXPECT_NE(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
}

class ToggleTest : public UiFixture {
  protected:
    // The starting state and the group are set before the subscription is made, so nothing from
    // the set-up reaches the log. An entry is the name followed by + for on or - for off.
    Toggle* MakeToggle(const char* name, ToggleGroup* group = nullptr, bool on = false) {
        Node* n = root->CreateChild(name);
        Node* check = n->CreateChild("Check");
        auto* mark = check->AddComponent<UiImage>();
        auto* t = n->AddComponent<Toggle>();
        t->SetGraphic(mark);
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        // The handler keeps the name as a bare pointer, so callers must pass text that outlives
        // the subscription, such as a literal.
        t->OnValueChanged()
            .Subscribe([this, name](bool v) { log.push_back(std::string(name) + (v ? "+" : "-")); })
            .AddTo(subs);
        return t;
    }
    // Goes straight to the handler with default event data, so neither hit testing nor the
    // position of the toggle matters.
    static void Click(Toggle* t) {
        PointerEventData d;
        t->OnPointerClick(d);
    }
    // Empties the log as it returns it, so each check sees only the events since the previous one.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    std::vector<std::string> log;
    rx::CompositeDisposable subs;  // gone before the fields its handlers write
};

TEST_F(ToggleTest, ClickFlipsAndShowsTheMark) {
    Toggle* t = MakeToggle("a");
    Click(t);
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(t->GetGraphic()->Enabled());
    Click(t);
    EXPECT_FALSE(t->IsOn());
    EXPECT_FALSE(t->GetGraphic()->Enabled());
    EXPECT_EQ(Take(), (std::vector<std::string>{"a+", "a-"}));
    t->SetIsOnWithoutNotify(true);
    t->SetIsOn(true);  // no change, no announcement
    EXPECT_TRUE(Take().empty());
    t->SetInteractable(false);
    // A toggle that is not interactable ignores the click and keeps the state it had.
    Click(t);
    EXPECT_TRUE(t->IsOn());
}

TEST_F(ToggleTest, GroupKeepsExactlyOneOn) {
    auto* group = root->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("a", group, true);
    Toggle* b = MakeToggle("b", group);
    Toggle* c = MakeToggle("c", group);
    Click(b);
    // Clicking b switches a off, and the group's order is fixed: the old toggle announces itself
    // before the new one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a-", "b+"}));
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    Click(b);  // the only one on cannot be switched off
    EXPECT_TRUE(b->IsOn());
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{b}));

    group->SetAllowSwitchOff(true);
    // The same click that was refused above now leaves the whole group off.
    Click(b);
    EXPECT_FALSE(group->AnyTogglesOn());
    c->SetIsOnWithoutNotify(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b-"}));  // silent switches stay silent
    EXPECT_TRUE(c->IsOn());
}

}  // namespace
}  // namespace uitest
