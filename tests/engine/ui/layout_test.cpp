/*
 * Checks where layout groups, size fitters and aspect ratio fitters put their nodes and how large
 * they make them, by building small trees and comparing sizes and rectangles measured from the top
 * left. Changes take effect in a layout pass, so the tests call `LayoutRebuilder::ProcessPending`,
 * or force a rebuild, before they measure. Row, grid and aspect settings run as tables of cases
 * through one parameterised test each. The other tests build a tree of their own, and several
 * change it step by step with a pass after each step. `Child` attaches the `LayoutElement` that
 * tells a group which sizes a child asks for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/layout_element_component.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/controls_fixture.h"

namespace uitest {
namespace {

// -1 leaves that size unset, so it asks for nothing. The order is minimum, preferred, flexible for
// the width and then the same for the height.
struct Sizes {
    float minW = -1, prefW = -1, flexW = -1;
    float minH = -1, prefH = -1, flexH = -1;
};

class LayoutTest : public UiFixture {
  protected:
    Node* Group(Vector2 size) { return MakeRect(root, "Group", {0, 0, size.x, size.y}); }

    // `ownSize` shows in the result only where a group does not control the child's size or leaves
    // the child out; otherwise the group overwrites it.
    static Node* Child(Node* group, const Sizes& s, Vector2 ownSize = {40, 30}) {
        Node* c = group->CreateChild("c" + std::to_string(group->ChildCount()));
        c->GetRectTransform()->SetSizeDelta(ownSize);
        auto* e = c->AddComponent<LayoutElement>();
        e->SetMinWidth(s.minW);
        e->SetPreferredWidth(s.prefW);
        e->SetFlexibleWidth(s.flexW);
        e->SetMinHeight(s.minH);
        e->SetPreferredHeight(s.prefH);
        e->SetFlexibleHeight(s.flexH);
        return c;
    }
};

struct RowCase {
    const char* name;
    void (*configure)(HorizontalLayoutGroup&);
    std::vector<Sizes> children;
    std::vector<Rect> expected;  // from the group's top-left corner, y down
};

// The defaults control and force-expand the children in both directions, as the "expand" case
// shows.
void Plain(HorizontalLayoutGroup&) {}
void NoExpand(HorizontalLayoutGroup& g) {
    g.SetChildForceExpandWidth(false);
    g.SetChildForceExpandHeight(false);
}
void NoExpandCentred(HorizontalLayoutGroup& g) {
    NoExpand(g);
    g.SetChildAlignment(TextAnchor::MiddleCenter);
}
void PaddedSpaced(HorizontalLayoutGroup& g) {
    NoExpand(g);
    // Padding is given as left, right, top, bottom. The first child starts at 10 and the second at
    // 10 + 50 + 10 = 70.
    g.SetPadding({10, 20, 5, 0});
    g.SetSpacing(10);
}
void Reversed(HorizontalLayoutGroup& g) {
    NoExpand(g);
    g.SetReverseArrangement(true);
}
// Forced expansion stays on here, so the cells still grow to 100 while the children in them keep
// 40 x 30.
void OwnSizes(HorizontalLayoutGroup& g) {
    g.SetChildControlWidth(false);
    g.SetChildControlHeight(false);
}
// Without expansion in width the two children stay together at the right: they start at 300 - 2 *
// 40 = 220, and at 100 - 30 = 70 from the top.
void OwnSizesLowerRight(HorizontalLayoutGroup& g) {
    OwnSizes(g);
    g.SetChildForceExpandWidth(false);
    g.SetChildAlignment(TextAnchor::LowerRight);
}

const Sizes kPref50{-1, 50, -1, -1, 20, -1};

class RowLayout : public LayoutTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowLayout, PlacesChildren) {
    const RowCase& c = GetParam();
    Node* g = Group({300, 100});
    auto* group = g->AddComponent<HorizontalLayoutGroup>();
    c.configure(*group);
    std::vector<Node*> kids;
    for (const Sizes& s : c.children) kids.push_back(Child(g, s));
    LayoutRebuilder::ProcessPending();
    ASSERT_EQ(kids.size(), c.expected.size());
    for (std::size_t i = 0; i < kids.size(); ++i) {
        SCOPED_TRACE(std::string(c.name) + " child " + std::to_string(i));
        ExpectRectNear(FromTopLeft(kids[i]), c.expected[i]);
    }
}

// "Centred" leaves half the free room on each side: (300 - 150) / 2 = 75 across and (100 - 20) / 2
// = 40 down. In "shrink" the minimums add up to 150 and the preferred widths to 450, so 300 lies
// (300 - 150) / (450 - 150) = 0.5 of the way and each child gets 50 + 0.5 * 100 = 100.
INSTANTIATE_TEST_SUITE_P(
    Settings, RowLayout,
    ::testing::Values(
        // Forced expansion shares the 150 left over equally; heights fill the group.
        RowCase{"expand",
                Plain,
                {kPref50, kPref50, kPref50},
                {{0, 0, 100, 100}, {100, 0, 100, 100}, {200, 0, 100, 100}}},
        RowCase{"preferred",
                NoExpand,
                {kPref50, kPref50, kPref50},
                {{0, 0, 50, 20}, {50, 0, 50, 20}, {100, 0, 50, 20}}},
        RowCase{"centred",
                NoExpandCentred,
                {kPref50, kPref50, kPref50},
                {{75, 40, 50, 20}, {125, 40, 50, 20}, {175, 40, 50, 20}}},
        RowCase{"padding and spacing",
                PaddedSpaced,
                {kPref50, kPref50, kPref50},
                {{10, 5, 50, 20}, {70, 5, 50, 20}, {130, 5, 50, 20}}},
        RowCase{"reversed",
                Reversed,
                {kPref50, {-1, 80, -1, -1, 20, -1}},
                {{80, 0, 50, 20}, {0, 0, 80, 20}}},
        // Flexible weights 1 : 3 share all 300.
        RowCase{"flexible",
                NoExpand,
                {{-1, -1, 1, -1, 20, -1}, {-1, -1, 3, -1, 20, -1}},
                {{0, 0, 75, 20}, {75, 0, 225, 20}}},
        // Not enough room for the preferred sizes: halfway between min and preferred.
        RowCase{"shrink",
                NoExpand,
                {{50, 150, -1, -1, 20, -1}, {50, 150, -1, -1, 20, -1}, {50, 150, -1, -1, 20, -1}},
                {{0, 0, 100, 20}, {100, 0, 100, 20}, {200, 0, 100, 20}}},
        // Own sizes kept; each sits at the start of its expanded 100-wide cell.
        RowCase{"own sizes",
                OwnSizes,
                {kPref50, kPref50, kPref50},
                {{0, 0, 40, 30}, {100, 0, 40, 30}, {200, 0, 40, 30}}},
        RowCase{"own sizes lower right",
                OwnSizesLowerRight,
                {kPref50, kPref50},
                {{220, 70, 40, 30}, {260, 70, 40, 30}}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "own
        // sizes" becomes "own_sizes".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

// Each child takes the width the padding leaves, 100 - 2 - 3 = 95. The second starts at 10 + 40 +
// 5 = 55.
TEST_F(LayoutTest, VerticalGroupStacksDownward) {
    Node* g = Group({100, 300});
    auto* group = g->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(5);
    group->SetPadding({2, 3, 10, 0});
    Node* a = Child(g, {-1, -1, -1, -1, 40, -1});
    Node* b = Child(g, {-1, 30, -1, -1, 60, -1});
    LayoutRebuilder::ProcessPending();
    ExpectRectNear(FromTopLeft(a), {2, 10, 95, 40});  // width: force expanded across
    ExpectRectNear(FromTopLeft(b), {2, 55, 95, 60});
    EXPECT_FLOAT_EQ(group->PreferredHeight(), 10 + 40 + 5 + 60);
    // Only the second child gives a preferred width; the 5 is the left and right padding together.
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 5 + 30);
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenAreLeftOut) {
    Node* g = Group({300, 100});
    auto* group = g->AddComponent<HorizontalLayoutGroup>();
    NoExpand(*group);
    Node* a = Child(g, kPref50);
    Node* ignored = Child(g, kPref50);
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Node* hidden = Child(g, kPref50);
    hidden->SetActive(false);
    Node* b = Child(g, kPref50);
    LayoutRebuilder::ProcessPending();
    ExpectRectNear(FromTopLeft(a), {0, 0, 50, 20});
    // This child follows directly at 50, so neither of the two left out keeps a gap.
    ExpectRectNear(FromTopLeft(b), {50, 0, 50, 20});
    EXPECT_EQ(ignored->GetRectTransform()->SizeDelta(), Vector2(40, 30));

    // Activating the hidden child is noticed without anyone marking the layout.
    hidden->SetActive(true);
    LayoutRebuilder::ProcessPending();
    // The child returns to its place in the sibling order, between the other two, not at the end.
    ExpectRectNear(FromTopLeft(hidden), {50, 0, 50, 20});
    ExpectRectNear(FromTopLeft(b), {100, 0, 50, 20});
}

struct GridCase {
    const char* name;
    void (*configure)(GridLayoutGroup&);
    std::vector<Vector2> expected;  // top-left corners of the five cells, y down
};

void GridPlain(GridLayoutGroup&) {}
// The start corner changes the filling order only. Cells run leftward and then upward, but the 170
// x 110 block stays at the top, so the first cell is at y 60 and not at 70.
void GridLowerRight(GridLayoutGroup& g) {
    g.SetStartCorner(GridLayoutGroup::Corner::LowerRight);
}
void GridColumnsFirst(GridLayoutGroup& g) {
    g.SetStartAxis(GridLayoutGroup::Axis::Vertical);
}
// Two columns take 50 + 10 + 50 = 110, so centring starts them at (170 - 110) / 2 = 30. Alignment
// moves the whole block, unlike the start corner.
void GridTwoColumnsCentred(GridLayoutGroup& g) {
    g.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g.SetConstraintCount(2);
    g.SetChildAlignment(TextAnchor::UpperCenter);
}

class GridLayout : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, PlacesCells) {
    const GridCase& c = GetParam();
    // 170 wide: three 50-wide cells with 10 between them fit a row.
    Node* g = Group({170, 120});
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({50, 50});
    grid->SetSpacing({10, 10});
    c.configure(*grid);
    std::vector<Node*> kids;
    // The children ask for no sizes and are 40 x 30 themselves; the cell size alone makes them 50
    // x 50.
    for (int i = 0; i < 5; ++i) kids.push_back(Child(g, {}));
    LayoutRebuilder::ProcessPending();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(std::string(c.name) + " cell " + std::to_string(i));
        ExpectRectNear(FromTopLeft(kids[i]), {c.expected[i].x, c.expected[i].y, 50, 50});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, GridLayout,
    ::testing::Values(
        GridCase{"rows", GridPlain, {{0, 0}, {60, 0}, {120, 0}, {0, 60}, {60, 60}}},
        GridCase{"lower_right", GridLowerRight, {{120, 60}, {60, 60}, {0, 60}, {120, 0}, {60, 0}}},
        // Two rows fit the height, so columns of two.
        GridCase{"columns_first", GridColumnsFirst, {{0, 0}, {0, 60}, {60, 0}, {60, 60}, {120, 0}}},
        // Two columns of 110 centred in 170; three rows overflow the 120 height downward.
        GridCase{"two_columns_centred",
                 GridTwoColumnsCentred,
                 {{30, 0}, {90, 0}, {30, 60}, {90, 60}, {30, 120}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ContentSizeFitterFollowsAVerticalGroup) {
    Node* list = root->CreateChild("List");
    RectTransform* rt = list->GetRectTransform();
    // Both anchors sit at one point, so the size delta is the size itself, whatever the size of
    // the parent.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({200, 10});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    group->SetSpacing(5);
    group->SetPadding({0, 0, 10, 10});
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Sizes row{-1, -1, -1, -1, 30, -1};
    Child(list, row);
    Child(list, row);
    Node* third = Child(list, row);
    LayoutRebuilder::ProcessPending();
    EXPECT_FLOAT_EQ(rt->Size().y, 10 + 30 * 3 + 5 * 2 + 10);
    EXPECT_FLOAT_EQ(rt->Size().x, 200);  // unconstrained axis untouched

    // Rows added or hidden later are noticed by the next pass.
    Child(list, row);
    LayoutRebuilder::ProcessPending();
    EXPECT_FLOAT_EQ(rt->Size().y, 155);
    third->SetActive(false);
    LayoutRebuilder::ProcessPending();
    EXPECT_FLOAT_EQ(rt->Size().y, 120);
    third->GetComponent<LayoutElement>()->SetPreferredHeight(100);  // inactive: no effect
    third->SetActive(true);
    LayoutRebuilder::ProcessPending();
    // The height set while the row was inactive counts once it is active again: 155 - 30 + 100 =
    // 225.
    EXPECT_FLOAT_EQ(rt->Size().y, 225);

    fitter->SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
    LayoutRebuilder::ProcessPending();
    // The rows add nothing, yet the spacing between them and the padding still count, which makes
    // 35.
    EXPECT_FLOAT_EQ(rt->Size().y, 10 + 5 * 3 + 10);  // rows have no min height
}

TEST_F(LayoutTest, DisabledGroupAndFitterLeaveEverythingWhereItIs) {
    Node* list = Group({200, 10});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpandHeight(false);
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Node* a = Child(list, {-1, -1, -1, -1, 30, -1});
    Node* b = Child(list, {-1, -1, -1, -1, 30, -1});
    LayoutRebuilder::ProcessPending();
    Rect ra = FromTopLeft(a), rb = FromTopLeft(b);
    Vector2 size = list->GetRectTransform()->Size();

    // Each change below would alter the layout if these two were on: a taller row, a new row, and
    // a child switched off and on. The passes and the frame that follow must still move nothing.
    group->SetEnabled(false);
    fitter->SetEnabled(false);
    a->GetComponent<LayoutElement>()->SetPreferredHeight(80);
    Child(list, {-1, -1, -1, -1, 30, -1});
    b->SetActive(false);
    b->SetActive(true);
    LayoutRebuilder::ProcessPending();
    Step();
    LayoutRebuilder::ProcessPending();
    EXPECT_EQ(list->GetRectTransform()->Size(), size);
    ExpectRectNear(FromTopLeft(a), ra);
    ExpectRectNear(FromTopLeft(b), rb);

    // Switched back on, the layout catches up.
    group->SetEnabled(true);
    fitter->SetEnabled(true);
    LayoutRebuilder::ProcessPending();
    // What changed while both were off is applied now: the height of 80 and the added third child.
    EXPECT_FLOAT_EQ(list->GetRectTransform()->Size().y, 80 + 30 + 30);
}

TEST_F(LayoutTest, ForceRebuildLaysOutAtOnce) {
    Node* g = Group({300, 100});
    auto* group = g->AddComponent<HorizontalLayoutGroup>();
    NoExpand(*group);
    Node* a = Child(g, kPref50);
    Node* b = Child(g, kPref50);
    LayoutRebuilder::ForceRebuildLayoutImmediate(g->GetRectTransform());
    ExpectRectNear(FromTopLeft(b), {50, 0, 50, 20});
    // This pass empties the queue, so the mark seen after the next change must come from that
    // change.
    LayoutRebuilder::ProcessPending();
    EXPECT_FALSE(LayoutRebuilder::HasPending());
    a->GetComponent<LayoutElement>()->SetPreferredWidth(70);
    EXPECT_TRUE(LayoutRebuilder::HasPending());
    LayoutRebuilder::ForceRebuildLayoutImmediate(g->GetRectTransform());
    ExpectRectNear(FromTopLeft(b), {70, 0, 50, 20});
}

TEST_F(LayoutTest, NestedGroupsSizeFromTheInsideOut) {
    // A column of two rows; the column fits its content, each row its children.
    Node* column = Group({10, 10});
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->SetChildForceExpandHeight(false);
    v->SetChildForceExpandWidth(false);
    auto* fit = column->AddComponent<ContentSizeFitter>();
    fit->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Row 0 gets one child and row 1 gets two, so the second row is the wider: 50 + 4 + 50 = 104.
    // The column adds up the heights, 20 + 20 = 40. One pass must settle every level, because the
    // column's size depends on the rows and theirs on the children.
    for (int r = 0; r < 2; ++r) {
        Node* row = column->CreateChild("row");
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->SetSpacing(4);
        NoExpand(*h);
        for (int i = 0; i <= r; ++i) Child(row, {-1, 50, -1, -1, 20, -1});
    }
    LayoutRebuilder::ProcessPending();
    EXPECT_EQ(column->GetRectTransform()->Size(), Vector2(104, 40));
    Node* second = column->GetChild(1);
    ExpectRectNear(FromTopLeft(second), {0, 20, 104, 20});
    // The position is measured from the row, not from the column: 50 + 4 = 54.
    ExpectRectNear(FromTopLeft(second->GetChild(1)), {54, 0, 50, 20});
}

TEST_F(LayoutTest, FitterFollowsATextsChanges) {
    Node* label = Group({10, 10});
    auto* text = label->AddComponent<Text>();
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    auto* fitter = label->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    text->SetText("ab");
    LayoutRebuilder::ProcessPending();
    float shortWidth = label->GetRectTransform()->Size().x;
    EXPECT_GT(shortWidth, 0);
    EXPECT_FLOAT_EQ(shortWidth, text->PreferredWidth());
    text->SetText("abababab");  // the text asks for a new pass itself
    EXPECT_TRUE(LayoutRebuilder::HasPending());
    LayoutRebuilder::ProcessPending();
    // The new text has four times the characters; asking for more than three times the width
    // avoids depending on exact glyph spacing.
    EXPECT_GT(label->GetRectTransform()->Size().x, shortWidth * 3);
}

struct AspectCase {
    AspectRatioFitter::AspectMode mode;
    Vector2 expectedSize;
};

class AspectFitter : public LayoutTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(AspectFitter, SizesToTheRatio) {
    // A 400 x 200 parent holding a 100 x 100 child; the ratio 1 : 2 is tall.
    Node* parent = Group({400, 200});
    Node* child = MakeRect(parent, "Child", {0, 0, 100, 100});
    auto* fitter = child->AddComponent<AspectRatioFitter>();
    fitter->SetAspectRatio(0.5f);
    fitter->SetAspectMode(GetParam().mode);
    LayoutRebuilder::ProcessPending();
    EXPECT_EQ(child->GetRectTransform()->Size(), GetParam().expectedSize);
}

// The ratio is width over height, so 0.5 makes the height twice the width. A width of 100 gives a
// height of 200, and a height of 100 gives a width of 50. Fitting takes the largest such size
// inside 400 x 200, which is 100 x 200; enveloping takes the smallest that covers it, 400 x 800.
INSTANTIATE_TEST_SUITE_P(
    Modes, AspectFitter,
    ::testing::Values(AspectCase{AspectRatioFitter::AspectMode::None, {100, 100}},
                      AspectCase{AspectRatioFitter::AspectMode::WidthControlsHeight, {100, 200}},
                      AspectCase{AspectRatioFitter::AspectMode::HeightControlsWidth, {50, 100}},
                      AspectCase{AspectRatioFitter::AspectMode::FitInParent, {100, 200}},
                      AspectCase{AspectRatioFitter::AspectMode::EnvelopeParent, {400, 800}}));

TEST_F(LayoutTest, AspectFitterFollowsItsParentAndStopsWhenDisabled) {
    Node* parent = Group({400, 200});
    Node* child = MakeRect(parent, "Child", {0, 0, 100, 100}, {0.5f, 0.5f});
    auto* fitter = child->AddComponent<AspectRatioFitter>();
    fitter->SetAspectMode(AspectRatioFitter::AspectMode::FitInParent);
    LayoutRebuilder::ProcessPending();
    // No ratio is set, and the square result shows a default of 1. The largest square in 400 x 200
    // has sides of 200, and the one in 100 x 300 below has sides of 100.
    EXPECT_EQ(child->GetRectTransform()->Size(), Vector2(200, 200));
    // Centred in the parent.
    ExpectRectNear(FromTopLeft(child), {100, 0, 200, 200});
    parent->GetRectTransform()->SetSizeDelta({100, 300});
    LayoutRebuilder::ProcessPending();
    EXPECT_EQ(child->GetRectTransform()->Size(), Vector2(100, 100));
    // The size delta is relative to the stretched anchors. The last fit left a height of 100 in a
    // parent 300 tall, hence 100 - 300 = -200, and this value stays when the parent becomes 600
    // tall.
    fitter->SetEnabled(false);
    parent->GetRectTransform()->SetSizeDelta({600, 600});
    LayoutRebuilder::ProcessPending();
    // Stretched anchors still follow the parent, but the fitter no longer corrects it.
    EXPECT_EQ(child->GetRectTransform()->SizeDelta(), Vector2(0, -200));
}

}  // namespace
}  // namespace uitest
