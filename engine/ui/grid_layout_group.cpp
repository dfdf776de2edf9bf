/*
 * Works out the size a grid of equal cells asks for, then places the children in it. The
 * horizontal input pass comes first, since its base call comes before rectChildren_ is read here.
 * The vertical input and placement passes read the group's current size, so the width must be set
 * before them. Placement repeats the column and row choice from the real size instead of storing
 * it.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {
namespace {
// Rounds up, so a part-filled line counts as a line: 7 children in lines of 3 give 3. A divisor of
// zero or less gives 0.
int CeilDiv(int a, int b) {
    return b > 0 ? a / b + (a % b != 0 ? 1 : 0) : 0;
}
// Cells of `cell` with `spacing` between them that fit `length`.
int CellsThatFit(float length, float cell, float spacing) {
    // Cells that advance by nothing would divide by zero below; INT_MAX puts all children on one
    // line.
    if (cell + spacing <= 0) return INT_MAX;
    // The last cell needs no spacing after it, so one spacing is added to the length: 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 absorbs rounding, and one cell is
    // the least even when none fits.
    return std::max(1,
                    static_cast<int>(std::floor((length + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

void GridLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("StartCorner", startCorner_);
    r.Field("StartAxis", startAxis_);
    r.Field("CellSize", cellSize_);
    r.Field("Spacing", spacing_);
    r.Field("Constraint", constraint_);
    r.Field("ConstraintCount", constraintCount_);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(rectChildren_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount_);
    } else {
        minColumns = 1;
        // Prefers a nearly square grid: 10 children ask for 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(Padding().Horizontal());
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // Uses the width the group has now, so that the height matches the columns that will
        // really fit.
        float width = Rect() ? Rect()->Size().x : 0;
        int columns = CellsThatFit(width - Padding().Horizontal(), cellSize_.x, spacing_.x);
        minRows = CeilDiv(count, columns);
    }
    float space = Padding().Vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    for (RectTransform* child : rectChildren_) {
        child->SetAnchorMin({0, 1});
        child->SetAnchorMax({0, 1});
        child->SetSizeDelta(cellSize_);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    int count = static_cast<int>(rectChildren_.size());
    RectTransform* rect = Rect();
    if (count == 0 || !rect) return;
    Vector2 size = rect->Size();
    int cellsX = 1, cellsY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellsX = constraintCount_;
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellsY = constraintCount_;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        cellsX = CellsThatFit(size.x - Padding().Horizontal(), cellSize_.x, spacing_.x);
        cellsY = CellsThatFit(size.y - Padding().Vertical(), cellSize_.y, spacing_.y);
    }
    // The corner's value holds two flags: LowerRight, 3, gives 1 and 1, which mirrors both axes.
    int cornerX = static_cast<int>(startCorner_) % 2;
    int cornerY = static_cast<int>(startCorner_) / 2;

    int perLine, usedX, usedY;
    if (startAxis_ == Axis::Horizontal) {
        perLine = cellsX;
        // Counts only the cells in use, so alignment works on the filled part: 3 children with
        // room for 5 columns use 3 by 1. The early return on zero children keeps the clamp's upper
        // bound at 1 or more.
        usedX = std::clamp(cellsX, 1, count);
        usedY = std::clamp(cellsY, 1, CeilDiv(count, perLine));
    } else {
        perLine = cellsY;
        usedY = std::clamp(cellsY, 1, count);
        usedX = std::clamp(cellsX, 1, CeilDiv(count, perLine));
    }
    Vector2 required(usedX * cellSize_.x + (usedX - 1) * spacing_.x,
                     usedY * cellSize_.y + (usedY - 1) * spacing_.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));

    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors within the used columns: with 3 in use, column 0 becomes 2.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize_.x + spacing_.x) * x,
                          cellSize_.x);
        SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize_.y + spacing_.y) * y,
                          cellSize_.y);
    }
}

}  // namespace engine
