#pragma once
// Places the children in a grid of equal cells, filling rows (or columns) from a start corner.
// The cell size is fixed; the number of columns comes from the constraint or, when flexible,
// from how many cells fit the group's width (height, for columns first).

#include "engine/ui/layout_group.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)

  public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    void Reflect(Reflector& r) override;

    Corner StartCorner() const { return startCorner_; }
    void SetStartCorner(Corner v) { SetProperty(startCorner_, v); }
    // The axis filled first: Horizontal fills a row before starting the next.
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis v) { SetProperty(startAxis_, v); }
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v) { SetProperty(cellSize_, v); }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 v) { SetProperty(spacing_, v); }
    Constraint GetConstraint() const { return constraint_; }
    void SetConstraint(Constraint v) { SetProperty(constraint_, v); }
    // Columns or rows for the fixed constraints (at least 1).
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int v) { SetProperty(constraintCount_, v < 1 ? 1 : v); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Sizes the cells; positions follow in the vertical pass, once the width is known.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

  private:
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100, 100};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
    static std::vector<std::string_view> Get() {
        return {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
    }
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
    static std::vector<std::string_view> Get() { return {"Horizontal", "Vertical"}; }
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static std::vector<std::string_view> Get() {
        return {"Flexible", "FixedColumnCount", "FixedRowCount"};
    }
};

}  // namespace engine
