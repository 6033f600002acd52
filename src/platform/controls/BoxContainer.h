#pragma once
// Stacks its visible child controls in a column (VBoxContainer) or a row
// (HBoxContainer), each at its minimum size along the stack and `separation`
// pixels apart. Children that expand share the room left over; otherwise the
// stack sits at the start, centre or end. Across the stack each child fills
// the box unless its size flags say otherwise. Children that are not controls
// (timers, sounds) are left alone.
#include <vector>

#include "platform/controls/Control.h"

namespace qm {

class BoxContainer : public Control {
public:
    enum class Alignment { Begin, Center, End };

    BoxContainer(std::string name, bool vertical);

    bool vertical() const { return vertical_; }
    double separation() const { return separation_; }
    void set_separation(double px);
    Alignment alignment() const { return alignment_; }
    void set_alignment(Alignment a);

protected:
    Vec2 _minimum_size() const override;
    void _layout_children() override;

private:
    void place(const std::vector<Control*>& kids);

    bool vertical_;
    double separation_ = 8;
    Alignment alignment_ = Alignment::Begin;
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(std::move(name), true) {}
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(std::move(name), false) {}
};

}  // namespace qm
