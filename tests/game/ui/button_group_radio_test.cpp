/*
 * Taps and selections made by code drive a radio group over three buttons, and the tests compare
 * the group's index, the indexes it publishes and the buttons' toggles. Build lays out the tabs,
 * hands them to the group with an empty slot in between, and collects the published indexes in
 * `changes`. Tests then tap or call SetIndex and empty that list through TakeChanges, so a check
 * sees what came since the previous one. Positions are those of the group's list, where the third
 * tab is 3, not 2.
 */
#include <vector>

#include "game/ui/button_base.h"
#include "game/ui/button_group_radio.h"
#include "rx/composite_disposable.h"
#include "tests/game/ui/game_ui_fixture.h"

namespace game_test {
namespace {

using game::ButtonBase;
using game::ButtonGroupRadio;
using game::ButtonType;

// Three tabs in a row (one slot left empty in the list) and the group's published indexes.
class RadioTest : public GameUiTest {
  protected:
    void Build(ButtonType type, float tapDelay = 0) {
        for (int i = 0; i < 3; ++i) {
            Node* n = AddRect("Tab" + std::to_string(i), At(i), {100, 100});
            auto* b = n->AddComponent<ButtonBase>();
            b->SetType(type);
            b->SetTapDelay(tapDelay);
            // Reset enables the button; a new one starts disabled and would ignore the taps.
            b->Reset();
            tabs.push_back(b);
        }
        Node* g = canvasNode->CreateChild("Group");
        g->SetActive(false);  // configured before it wakes, as a scene file does
        group = g->AddComponent<ButtonGroupRadio>();
        // Positions 0 and 1 are the first two tabs, 2 is empty and 3 is the last tab.
        group->SetButtons({tabs[0], tabs[1], nullptr, tabs[2]});
        g->SetActive(true);
        group->OnChange().Subscribe([this](int i) { changes.push_back(i); }).AddTo(subs);
        Frame();  // the group's first frame makes the buttons passive
    }
    static Vector2 At(int i) { return {200.0f + 250 * i, 600}; }
    // Two frames let the finger go down in one and up in the next.
    void TapTab(int i) {
        in.Tap(0, At(i));
        Frame(2);
    }
    std::vector<bool> Toggles() const {
        std::vector<bool> out;
        for (auto* b : tabs) out.push_back(b->Toggle());
        return out;
    }
    std::vector<int> TakeChanges() {
        std::vector<int> out;
        out.swap(changes);
        return out;
    }

    std::vector<ButtonBase*> tabs;
    ButtonGroupRadio* group = nullptr;
    std::vector<int> changes;
    // Declared last and so destroyed first, while the list its lambda writes to still exists.
    rx::CompositeDisposable subs;
};

using Ints = std::vector<int>;
using Bools = std::vector<bool>;

TEST_F(RadioTest, TapSelectsExactlyOneAndRepublishesOnRepeat) {
    Build(ButtonType::TapMore);
    EXPECT_TRUE(tabs[0]->PassiveToggle());
    EXPECT_EQ(group->Index(), -1);
    TapTab(1);
    EXPECT_EQ(Toggles(), (Bools{false, true, false}));
    EXPECT_EQ(TakeChanges(), Ints{1});
    TapTab(2);
    EXPECT_EQ(Toggles(), (Bools{false, false, true}));
    EXPECT_EQ(group->Index(), 3) << "positions count the empty slot";
    EXPECT_EQ(group->IndexOld(), 1);
    EXPECT_EQ(TakeChanges(), Ints{3});
    TapTab(2);
    EXPECT_EQ(TakeChanges(), Ints{3}) << "a tap on the selected tab publishes again";
    EXPECT_EQ(Toggles(), (Bools{false, false, true}));
}

TEST_F(RadioTest, OnceKindIgnoresTapsOnTheSelectedTab) {
    Build(ButtonType::TapOnce);
    TapTab(0);
    EXPECT_EQ(TakeChanges(), Ints{0});
    TapTab(0);
    EXPECT_EQ(TakeChanges(), Ints{});
    TapTab(1);
    EXPECT_EQ(TakeChanges(), Ints{1});
    EXPECT_EQ(Toggles(), (Bools{false, true, false}));
}

TEST_F(RadioTest, SelectingByCodePublishesOnlyChanges) {
    Build(ButtonType::TapMore);
    struct Step {
        int set;
        Ints published;
        Bools toggles;
    };
    // The steps build on one another: 0 twice publishes once, going from 3 to the empty slot 2
    // publishes -1 and clears the toggles, and a following -1 is no change. 9 lies past the list
    // and leaves the -1 state as it is.
    const Step steps[] = {
        {0, {0}, {true, false, false}},    {0, {}, {true, false, false}},
        {3, {3}, {false, false, true}},    {2, {-1}, {false, false, false}},  // the empty slot
        {-1, {}, {false, false, false}},   {1, {1}, {false, true, false}},
        {-1, {-1}, {false, false, false}}, {9, {}, {false, false, false}},
    };
    for (const Step& s : steps) {
        group->SetIndex(s.set);
        EXPECT_EQ(TakeChanges(), s.published) << "Index = " << s.set;
        EXPECT_EQ(Toggles(), s.toggles) << "Index = " << s.set;
    }
}

TEST_F(RadioTest, GroupHearsTheTapAfterTheButtonsDelay) {
    Build(ButtonType::TapMore, 0.5f);
    TapTab(1);
    EXPECT_EQ(group->Index(), -1);
    Wait(0.6);
    EXPECT_EQ(group->Index(), 1);
    EXPECT_EQ(TakeChanges(), Ints{1});
    group->SetEnabled(false);
    Wait(0.6);  // the tab's block ends
    TapTab(0);
    // Outlasts the 0.5 s delay, so a selection that was merely late would show by now.
    Wait(0.6);
    EXPECT_EQ(group->Index(), 1) << "a disabled group listens to nothing";
}

TEST_F(RadioTest, GroupWideFlagsSkipMissingButtons) {
    Build(ButtonType::TapMore);
    EXPECT_FALSE(group->Disable());
    group->SetDisable(true);
    EXPECT_TRUE(group->Disable());
    EXPECT_TRUE(tabs[2]->Disable());
    // The group's flag is true while the buttons present all have it, so freeing one turns it
    // false; the empty slot did not keep it from being true above.
    group->SetDisable(1, false);
    EXPECT_FALSE(group->Disable());
    EXPECT_FALSE(group->GetDisable(2)) << "the empty slot reads false";
    group->SetDisable(2, true);  // ignored
    group->SetBlock(true);
    EXPECT_TRUE(group->Block());
    EXPECT_TRUE(group->GetBlock(3));
    group->SetBlock(0, false);
    EXPECT_FALSE(group->Block());

    EXPECT_EQ(group->GetButton(3), tabs[2]);
    EXPECT_EQ(group->GetButton(2), nullptr);
    EXPECT_EQ(group->GetButton(4), nullptr);
    EXPECT_EQ(group->GetIndex(tabs[1]), 1);
    // Null gives -1 even though the list holds a null at position 2.
    EXPECT_EQ(group->GetIndex(nullptr), -1);

    group->SetButtons({});
    EXPECT_TRUE(group->Disable()) << "an empty group counts as disabled";
    EXPECT_EQ(group->Index(), -1);
}

}  // namespace
}  // namespace game_test
