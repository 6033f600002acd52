#pragma once
// A filled rectangle: backdrops, fades, covers that block clicks (it stops
// the pointer by default) and, with a border and rounded corners, the panels
// that hold a screen's controls.
#include "platform/controls/Control.h"

namespace qm {

class ColorRect : public Control {
public:
    explicit ColorRect(std::string name = "ColorRect", Color color = Color::white());

    Color color() const { return style_.background; }
    void set_color(Color c);
    // Border and corners make it a panel.
    void set_border(Color c, double width);
    void set_corner_radius(double r);
    const BoxStyle& style() const { return style_; }
    void set_style(const BoxStyle& style);

    void _draw(Renderer& renderer) override;

private:
    BoxStyle style_;
};

}  // namespace qm
