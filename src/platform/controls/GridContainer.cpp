/*
 * Works out column widths and row heights, then puts each child in its cell. measure() gathers the
 * tracks from the children's minimum sizes; _minimum_size() adds them up with the gaps, and
 * place() widens them to fill the real size before it hands out rectangles. Both number the cells
 * by their position in the list from cells_of(), so a hidden child gives up its cell and the later
 * ones move forward. place() needs its list to match the one measure() collects, so children must
 * not be shown, hidden or reordered during a layout.
 */
#include "platform/controls/GridContainer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qm {

namespace {

std::vector<Control*> cells_of(const Node* grid) {
    std::vector<Control*> out;
    for (std::size_t i = 0; i < grid->child_count(); ++i) {
        auto* c = dynamic_cast<Control*>(grid->child(i));
        if (c && c->visible()) out.push_back(c);
    }
    return out;
}

// Hands `extra` out evenly to the tracks that expand; rounding leftovers go
// to the last of them.
void share(std::vector<double>& sizes, const std::vector<bool>& expand, double extra) {
    // With 100 to share among three expanding tracks, each gets 33 and the last gets 1 more, so
    // the sum stays exact. No expanding track, or no room left, leaves the sizes alone.
    auto n = std::count(expand.begin(), expand.end(), true);
    if (n == 0 || extra <= 0) return;
    double each = std::floor(extra / static_cast<double>(n));
    std::size_t last = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (expand[i]) {
            sizes[i] += each;
            last = i;
        }
    sizes[last] += extra - each * static_cast<double>(n);
}

}  // namespace

GridContainer::GridContainer(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Pass); }

void GridContainer::set_columns(int columns) {
    // measure() divides by the column count, so it must be at least 1.
    columns = std::max(1, columns);
    if (columns_ == columns) return;
    columns_ = columns;
    update();
}

void GridContainer::set_separation(double h, double v) {
    if (h_separation_ == h && v_separation_ == v) return;
    h_separation_ = h;
    v_separation_ = v;
    update();
}

GridContainer::Tracks GridContainer::measure() const {
    auto cells = cells_of(this);
    Tracks t;
    std::size_t cols = static_cast<std::size_t>(columns_);
    // Rounds up: 7 cells in 3 columns need 3 rows.
    std::size_t rows = (cells.size() + cols - 1) / cols;
    // Fewer cells than columns make fewer tracks, so unused columns add no gaps to the minimum
    // width.
    t.widths.assign(std::min(cols, cells.size()), 0);
    t.expand_col.assign(t.widths.size(), false);
    t.heights.assign(rows, 0);
    t.expand_row.assign(rows, false);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Vec2 m = cells[i]->minimum_size();
        std::size_t c = i % cols, r = i / cols;
        t.widths[c] = std::max(t.widths[c], m.x);
        t.heights[r] = std::max(t.heights[r], m.y);
        if (cells[i]->size_flags_horizontal() & SIZE_EXPAND) t.expand_col[c] = true;
        if (cells[i]->size_flags_vertical() & SIZE_EXPAND) t.expand_row[r] = true;
    }
    return t;
}

Vec2 GridContainer::_minimum_size() const {
    Tracks t = measure();
    double w = std::accumulate(t.widths.begin(), t.widths.end(), 0.0);
    double h = std::accumulate(t.heights.begin(), t.heights.end(), 0.0);
    if (t.widths.size() > 1) w += h_separation_ * static_cast<double>(t.widths.size() - 1);
    if (t.heights.size() > 1) h += v_separation_ * static_cast<double>(t.heights.size() - 1);
    return {w, h};
}

void GridContainer::_layout_children() {
    auto cells = cells_of(this);
    if (cells.empty()) return;
    // As in a box: wrapping children settle over a few passes.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<Vec2> before;
        for (Control* c : cells) before.push_back(c->minimum_size());
        place(cells);
        bool settled = true;
        // A child's minimum size may depend on the width it was just given; if none changed,
        // another pass would place everything the same way.
        for (std::size_t i = 0; i < cells.size() && settled; ++i) settled = cells[i]->minimum_size() == before[i];
        if (settled) break;
    }
}

void GridContainer::place(const std::vector<Control*>& cells) {
    Tracks t = measure();
    // This already includes the gaps, so what is left of the size is purely room for expanding
    // tracks.
    Vec2 min = _minimum_size();
    Vec2 sz = size();
    share(t.widths, t.expand_col, sz.x - min.x);
    share(t.heights, t.expand_row, sz.y - min.y);
    std::size_t cols = static_cast<std::size_t>(columns_);
    std::vector<double> xs(t.widths.size()), ys(t.heights.size());
    double y = 0;
    for (std::size_t r = 0; r < ys.size(); ++r) {
        ys[r] = y;
        y += t.heights[r] + v_separation_;
    }
    double x = 0;
    for (std::size_t c = 0; c < xs.size(); ++c) {
        xs[c] = x;
        x += t.widths[c] + h_separation_;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::size_t c = i % cols, r = i / cols;
        fit_child(cells[i], {xs[c], ys[r], t.widths[c], t.heights[r]});
        cells[i]->update_layout();
    }
}

}  // namespace qm
