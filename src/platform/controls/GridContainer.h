#pragma once
// Lays its visible child controls out in a grid of `columns` columns, row by
// row in child order. Each column is as wide as its widest child and each row
// as tall as its tallest; columns and rows holding a child that expands share
// the room left over. Used for the calendar's days and the gallery's rows.
#include <vector>

#include "platform/controls/Control.h"

namespace qm {

class GridContainer : public Control {
public:
    explicit GridContainer(std::string name = "GridContainer");

    int columns() const { return columns_; }
    void set_columns(int columns);
    double h_separation() const { return h_separation_; }
    double v_separation() const { return v_separation_; }
    void set_separation(double h, double v);

protected:
    Vec2 _minimum_size() const override;
    void _layout_children() override;

private:
    struct Tracks {
        std::vector<double> widths, heights;
        std::vector<bool> expand_col, expand_row;
    };
    Tracks measure() const;
    void place(const std::vector<Control*>& cells);

    int columns_ = 1;
    double h_separation_ = 8, v_separation_ = 8;
};

}  // namespace qm
