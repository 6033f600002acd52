/*
 * Places child controls one after another along one axis. Measuring and placing share
 * laid_out_children, so a hidden child takes neither room nor separation. _minimum_size adds up
 * the children's minimums; _layout_children has place hand each child its cell and repeats that
 * while the minimums still change. Nothing is cached, so each pass reads the sizes afresh.
 */
#include "platform/controls/BoxContainer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm {

namespace {

std::vector<Control*> laid_out_children(const Node* box) {
    std::vector<Control*> out;
    for (std::size_t i = 0; i < box->child_count(); ++i) {
        auto* c = dynamic_cast<Control*>(box->child(i));
        if (c && c->visible()) out.push_back(c);
    }
    return out;
}

}  // namespace

BoxContainer::BoxContainer(std::string name, bool vertical) : Control(std::move(name)), vertical_(vertical) {
    set_mouse_filter(MouseFilter::Pass);
}

void BoxContainer::set_separation(double px) {
    if (separation_ == px) return;
    separation_ = px;
    update();
}

void BoxContainer::set_alignment(Alignment a) {
    if (alignment_ == a) return;
    alignment_ = a;
    update();
}

Vec2 BoxContainer::_minimum_size() const {
    auto kids = laid_out_children(this);
    double along = 0, across = 0;
    for (Control* c : kids) {
        Vec2 m = c->minimum_size();
        along += vertical_ ? m.y : m.x;
        across = std::max(across, vertical_ ? m.x : m.y);
    }
    // Gaps lie between children only: three children of 20 with separation 8 need 76.
    if (kids.size() > 1) along += separation_ * static_cast<double>(kids.size() - 1);
    return vertical_ ? Vec2{across, along} : Vec2{along, across};
}

void BoxContainer::_layout_children() {
    // Children whose height follows their width (wrapping text) change their
    // minimum size once placed; a few passes settle them within this frame.
    auto kids = laid_out_children(this);
    if (kids.empty()) return;
    // A pass that leaves the minimums as they were ends the loop; after the third the result
    // stands either way.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<Vec2> before;
        for (Control* c : kids) before.push_back(c->minimum_size());
        place(kids);
        bool settled = true;
        for (std::size_t i = 0; i < kids.size() && settled; ++i) settled = kids[i]->minimum_size() == before[i];
        if (settled) break;
    }
}

void BoxContainer::place(const std::vector<Control*>& kids) {
    Vec2 sz = size();
    double length = vertical_ ? sz.y : sz.x;
    double across = vertical_ ? sz.x : sz.y;

    std::vector<double> lengths;
    // kids must not be empty: its size is unsigned, so subtracting 1 would wrap to a huge number.
    // _layout_children returns early in that case.
    double used = separation_ * static_cast<double>(kids.size() - 1);
    double stretch_total = 0;
    for (Control* c : kids) {
        Vec2 m = c->minimum_size();
        lengths.push_back(vertical_ ? m.y : m.x);
        used += lengths.back();
        int flags = vertical_ ? c->size_flags_vertical() : c->size_flags_horizontal();
        if (flags & SIZE_EXPAND) stretch_total += c->stretch_ratio();
    }
    double extra = std::max(0.0, length - used);
    double pos = 0;
    // Tests the ratios, not the flags: if the expanding children all have ratio 0, the alignment
    // applies instead.
    if (stretch_total > 0) {
        double given = 0;
        for (std::size_t i = 0; i < kids.size(); ++i) {
            int flags = vertical_ ? kids[i]->size_flags_vertical() : kids[i]->size_flags_horizontal();
            if (!(flags & SIZE_EXPAND)) continue;
            // Shares are rounded down: 100 left over among three children of ratio 1 gives 33
            // each, and the missing 1 goes to the last, making 34.
            double share = std::floor(extra * kids[i]->stretch_ratio() / stretch_total);
            lengths[i] += share;
            given += share;
        }
        // Rounding leftovers go to the last child that expands.
        for (std::size_t i = kids.size(); i-- > 0;) {
            int flags = vertical_ ? kids[i]->size_flags_vertical() : kids[i]->size_flags_horizontal();
            if (flags & SIZE_EXPAND) {
                lengths[i] += extra - given;
                break;
            }
        }
    } else if (alignment_ == Alignment::Center) {
        pos = std::floor(extra / 2);
    } else if (alignment_ == Alignment::End) {
        pos = extra;
    }

    for (std::size_t i = 0; i < kids.size(); ++i) {
        Control* c = kids[i];
        // Along the stack the child gets its slot; across it, its flags decide.
        Rect2 cell = vertical_ ? Rect2{0, pos, across, lengths[i]} : Rect2{pos, 0, lengths[i], across};
        if (vertical_) fit_child(c, cell, c->size_flags_horizontal(), SIZE_FILL);
        else fit_child(c, cell, SIZE_FILL, c->size_flags_vertical());
        // Lays the child out at its new size at once, so a minimum that depends on its layout is
        // up to date when _layout_children compares.
        c->update_layout();
        pos += lengths[i] + separation_;
    }
}

}  // namespace qm
