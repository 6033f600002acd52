/*
 * Keeps one BoxStyle and draws it over the control's global rectangle; the setters change parts of
 * that style and ask for a redraw only when a value differs.
 */
#include "platform/controls/ColorRect.h"

#include "platform/draw/Renderer.h"

namespace qm {

ColorRect::ColorRect(std::string name, Color color) : Control(std::move(name)) { style_.background = color; }

void ColorRect::set_color(Color c) {
    if (c == style_.background) return;
    style_.background = c;
    update();
}

void ColorRect::set_border(Color c, double width) {
    if (style_.border == c && style_.border_width == width) return;
    style_.border = c;
    style_.border_width = width;
    update();
}

void ColorRect::set_corner_radius(double r) {
    if (style_.corner_radius == r) return;
    style_.corner_radius = r;
    update();
}

void ColorRect::set_style(const BoxStyle& style) {
    if (style_ == style) return;
    if (style_ == style) return;
    style_ = style;
    update();
}

void ColorRect::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    Rect2 r = global_rect();
    Color m = final_modulate();
    // Square corners with a border of zero alpha take the direct fill; other styles go through
    // draw_box, which rounds the edges to whole coordinates and may use a cached picture.
    if (style_.corner_radius <= 0 && style_.border.a <= 0) renderer.fill_rect(r, style_.background * m);
    else draw_box(renderer, r, style_, m);
}

}  // namespace qm
