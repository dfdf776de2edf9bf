/*
 * Drives a drop-down through its setters and through injected taps, and checks its value, caption,
 * change stream and pop-up list. The fixture builds the template hierarchy by hand, hides it, and
 * only then attaches and wires the Dropdown. Each value notification lands in `seen`, so a test
 * can tell a silent change from an announced one. Taps are given in world points, which equal
 * screen pixels here, so the coordinates follow directly from the layout in SetUp.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/toggle.h"
#include "rx/composite_disposable.h"
#include "tests/engine/ui/controls_fixture.h"

namespace uitest {
namespace {

// A 200 x 40 drop-down at (100, 600) whose template opens below it with 40-unit items.
class DropdownTest : public InputUiFixture {
  protected:
    void SetUp() override {
        InputUiFixture::SetUp();
        Node* n = MakeImage(root, "Dropdown", {100, 600, 200, 40});
        caption = MakeRect(n, "Label", {0, 0, 200, 40})->AddComponent<Text>();

        Node* templ = n->CreateChild("Template");
        // Anchored to the bottom edge of the drop-down with its pivot at the top: it hangs from y
        // = 600 down to 450 and takes the full width of 200.
        Stretch(templ, {0, 0}, {1, 0}, {0.5f, 1}, {0, 150});
        templ->AddComponent<UiImage>();
        Node* viewport = templ->CreateChild("Viewport");
        Stretch(viewport, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        Node* content = viewport->CreateChild("Content");
        // Hangs from the top of the viewport, one item high.
        Stretch(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 40});
        Node* item = content->CreateChild("Item");
        Stretch(item, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 40});
        item->AddComponent<UiImage>();
        item->AddComponent<Toggle>();
        Node* label = item->CreateChild("ItemLabel");
        Stretch(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        auto* itemText = label->AddComponent<Text>();
        // Hidden before the drop-down receives it, as the template itself must not show or take
        // taps.
        templ->SetActive(false);

        dropdown = n->AddComponent<Dropdown>();
        dropdown->SetTemplate(templ->GetRectTransform());
        dropdown->SetCaptionText(caption);
        dropdown->SetItemText(itemText);
        // Subscribed before a test adds options, so even an unwanted early notification would be
        // recorded.
        dropdown->OnValueChanged().Subscribe([this](int v) { seen.push_back(v); }).AddTo(subs);
        Step();
    }
    // With anchors apart on an axis, the size delta is added to the parent's extent there, so 0
    // means the same size as the parent. With anchors together it is the size itself.
    static void Stretch(Node* n, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 sizeDelta) {
        RectTransform* rt = n->GetRectTransform();
        rt->SetAnchorMin(amin);
        rt->SetAnchorMax(amax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition({0, 0});
    }
    // The shown items, in order.
    std::vector<Node*> Items() const {
        std::vector<Node*> out;
        Node* list = dropdown->List();
        // A closed drop-down has no list, which yields an empty result rather than a failure.
        if (!list) return out;
        // Toggles on inactive nodes are left out, so the count covers visible items only.
        for (Toggle* t : list->GetComponentsInChildren<Toggle>())
            if (t->GetNode()->ActiveInHierarchy()) out.push_back(t->GetNode());
        return out;
    }
    // Flush steps until the injected events are used up, then once more, so callers can check the
    // outcome at once.
    void Tap(Vector2 p) {
        inject->Tap(0, p);
        Flush();
    }

    Text* caption = nullptr;
    Dropdown* dropdown = nullptr;
    std::vector<int> seen;
    rx::CompositeDisposable subs;  // gone before the fields its handlers write
};

TEST_F(DropdownTest, ValueChangesUpdateTheCaptionAndTheStream) {
    EXPECT_EQ(caption->GetText(), "");
    dropdown->AddOptions(std::vector<std::string>{"One", "Two", "Three"});
    EXPECT_EQ(caption->GetText(), "One");
    dropdown->SetValue(2);
    EXPECT_EQ(caption->GetText(), "Three");
    dropdown->SetValue(2);
    dropdown->SetValue(10);  // clamped to 2: no change
    dropdown->SetValue(-3);
    dropdown->SetValueWithoutNotify(1);
    // Only two calls announce a change: 0 to 2, then 2 to 0 for the clamped -3. The repeated 2 and
    // the clamped 10 change nothing, and the last call is silent by request though it still
    // updates the caption.
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
    EXPECT_EQ(caption->GetText(), "Two");
    // Clearing takes the value from 1 back to 0 without a notification, as the final size check
    // confirms.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    dropdown->SetValue(1);  // nothing to choose from
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(DropdownTest, ShowBuildsOneItemPerOptionFromTheTemplate) {
    dropdown->AddOptions(std::vector<std::string>{"One", "Two", "Three"});
    dropdown->SetValueWithoutNotify(1);
    dropdown->Show();
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_FALSE(dropdown->Template()->GetNode()->ActiveSelf());  // the template stays hidden
    std::vector<Node*> items = Items();
    ASSERT_EQ(items.size(), 3u);
    // The list's top edge is at 600 and items are 40 high with centred pivots, so their centres
    // lie at 580, 540 and 500. Only the toggle of the selected option is on.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->GetComponentInChildren<Text>()->GetText(),
                  (std::vector<std::string>{"One", "Two", "Three"})[i]);
        EXPECT_EQ(items[i]->GetComponent<Toggle>()->IsOn(), i == 1);
        // Stacked downward from the top of the list.
        EXPECT_NEAR(items[i]->GetRectTransform()->Position().y, 580 - 40 * i, 1e-3f);
    }
    // The list shrank to its three items.
    EXPECT_NEAR(dropdown->List()->GetRectTransform()->Size().y, 120, 1e-3f);
    dropdown->Show();  // already open: nothing more
    EXPECT_EQ(Items().size(), 3u);
    dropdown->Hide();
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, TappingAnItemChoosesItAndTappingElsewhereOnlyCloses) {
    dropdown->AddOptions(std::vector<std::string>{"One", "Two", "Three"});
    // Inside the drop-down itself, which covers x 100 to 300 and y 600 to 640.
    Tap({150, 620});
    ASSERT_TRUE(dropdown->IsExpanded());
    // The second item spans y 520 to 560.
    Tap({150, 540});  // the second item
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(caption->GetText(), "Two");
    EXPECT_EQ(seen, (std::vector<int>{1}));
    // Closing is visible at once, but the removal of the list and blocker nodes is checked one
    // frame later.
    Step();
    EXPECT_EQ(root->Find("Dropdown/Dropdown List"), nullptr);  // destroyed
    EXPECT_EQ(root->Find("Blocker"), nullptr);

    Tap({150, 620});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Outside both the drop-down and its list, so the tap closes it without a new value or
    // notification.
    Tap({800, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DropdownTest, NoListWhenNotInteractableOrWithoutATemplate) {
    dropdown->AddOptions(std::vector<std::string>{"One"});
    dropdown->SetInteractable(false);
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded());
    // Interaction is restored so that the missing template is the only thing left to prevent
    // opening.
    dropdown->SetInteractable(true);
    dropdown->SetTemplate(nullptr);
    // Capturing has to begin before Show, or the message would be missed.
    Log::Capture log;
    dropdown->Show();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(log.Contains("no template"));
}

}  // namespace
}  // namespace uitest
