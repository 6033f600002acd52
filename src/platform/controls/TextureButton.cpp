/*
 * Draws a button from a picture chosen by its state and can limit hits to the opaque part of the
 * normal picture. Only paths are stored; pictures are looked up when needed. Measuring and
 * hit-testing go through natural() and the current PictureCache, while _draw() asks the renderer's
 * pictures for one at the size on screen.
 */
#include "platform/controls/TextureButton.h"

#include <cmath>

#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"

namespace qm {

TextureButton::TextureButton(std::string name) : BaseButton(std::move(name)) {}

void TextureButton::set_normal_picture(std::string path) {
    if (normal_ == path) return;
    normal_ = std::move(path);
    update();
}

void TextureButton::set_hover_picture(std::string path) {
    if (hover_ == path) return;
    hover_ = std::move(path);
    update();
}

void TextureButton::set_pressed_picture(std::string path) {
    if (pressed_ == path) return;
    pressed_ = std::move(path);
    update();
}

void TextureButton::set_disabled_picture(std::string path) {
    if (disabled_ == path) return;
    disabled_ = std::move(path);
    update();
}

void TextureButton::set_focused_picture(std::string path) {
    if (focused_ == path) return;
    focused_ = std::move(path);
    update();
}

void TextureButton::set_expand(bool on) {
    if (expand_ == on) return;
    expand_ = on;
    update();
}

void TextureButton::set_flip_h(bool on) {
    if (flip_h_ == on) return;
    flip_h_ = on;
    update();
}

// Asks for no redraw, since the mask affects has_point() and not what is drawn.
void TextureButton::set_click_mask(bool on) { click_mask_ = on; }

// Returns null for an empty path or when there is no current cache, so callers must check the
// result.
std::shared_ptr<Picture> TextureButton::natural(const std::string& path) const {
    PictureCache* cache = PictureCache::current();
    if (!cache || path.empty()) return nullptr;
    return cache->get(path);
}

Vec2 TextureButton::_minimum_size() const {
    // A zero minimum lets the button be made smaller than its picture.
    if (expand_) return {};
    auto pic = natural(normal_);
    if (!pic) return {};
    return {static_cast<double>(pic->width), static_cast<double>(pic->height)};
}

bool TextureButton::has_point(Vec2 p) const {
    Rect2 r = global_rect();
    if (!r.has_point(p)) return false;
    if (!click_mask_ || normal_.empty()) return true;
    PictureCache* cache = PictureCache::current();
    auto pic = natural(normal_);
    // When the mask cannot be sampled, the whole rectangle takes the pointer. The size check also
    // keeps the divisions below from dividing by zero.
    if (!cache || !pic || r.size.x <= 0 || r.size.y <= 0) return true;
    double u = (p.x - r.position.x) / r.size.x;
    double v = (p.y - r.position.y) / r.size.y;
    // Mirrors the sample to match the flipped drawing: a point a quarter of the way across reads
    // the picture at 0.75.
    if (flip_h_) u = 1.0 - u;
    return cache->alpha_at(*pic, u, v) >= 128;
}

void TextureButton::_draw(Renderer& renderer) {
    Control::_draw(renderer);
    Rect2 r = global_rect();
    Color m = final_modulate();
    // Starts at the normal picture, which stays chosen when the state has none of its own.
    const std::string* path = &normal_;
    switch (draw_mode()) {
        case DrawMode::Hover:
            if (!hover_.empty()) path = &hover_;
            break;
        case DrawMode::Pressed:
        case DrawMode::HoverPressed:
            // A pressed button without a pressed picture keeps its hover picture, if it has one,
            // before falling back to normal.
            if (!pressed_.empty()) path = &pressed_;
            else if (!hover_.empty()) path = &hover_;
            break;
        case DrawMode::Disabled:
            if (!disabled_.empty()) path = &disabled_;
            else m = m * Color{0.55, 0.55, 0.55, 0.8};
            break;
        case DrawMode::Normal: break;
    }
    int w = static_cast<int>(std::lround(r.size.x)), h = static_cast<int>(std::lround(r.size.y));
    if (!path->empty()) {
        auto pic = renderer.pictures().get(*path, w, h);
        renderer.draw_picture(*pic, r, m, flip_h_);
    }
    if (has_visible_focus()) {
        // The focus picture goes over the state picture with the same rectangle, tint and flip;
        // the ring is drawn only when no such picture is set.
        if (!focused_.empty()) renderer.draw_picture(*renderer.pictures().get(focused_, w, h), r, m, flip_h_);
        else draw_focus_ring_if_needed(renderer, 6);
    }
}

}  // namespace qm
