/*
 * Draws one picture on the canvas and answers where it lies and whether a point hits it. Setters
 * ignore an unchanged value; those that affect the pixels also drop the held picture, so the next
 * measure or draw asks the cache again. Size, rectangle and hit test build on one another, and
 * drawing uses the same canvas rectangle, so what is hit matches what is shown.
 */
#include "platform/draw/Sprite.h"

#include <cmath>

#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Theme.h"

namespace qm {

Sprite::Sprite(std::string name, std::string picture)
    : CanvasItem(std::move(name)), path_(std::move(picture)), highlight_color_(theme::highlight) {}

void Sprite::set_picture(std::string resource_path) {
    if (resource_path == path_) return;
    path_ = std::move(resource_path);
    picture_.reset();
    update();
}

void Sprite::set_picture_size(Vec2 size) {
    if (size == picture_size_) return;
    picture_size_ = size;
    picture_.reset();
    update();
}

void Sprite::set_raster_boost(double boost) {
    if (boost == raster_boost_) return;
    raster_boost_ = boost;
    picture_.reset();
    update();
}

void Sprite::set_flip_h(bool on) {
    if (flip_h_ == on) return;
    flip_h_ = on;
    update();
}

void Sprite::set_centered(bool on) {
    if (centered_ == on) return;
    centered_ = on;
    update();
}

void Sprite::set_offset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    update();
}

void Sprite::set_highlight(bool on) {
    if (on == highlight_) return;
    highlight_ = on;
    update();
}

void Sprite::set_highlight_color(Color c) {
    if (highlight_color_ == c) return;
    highlight_color_ = c;
    update();
}

void Sprite::set_highlight_width(double px) {
    if (highlight_width_ == px) return;
    highlight_width_ = px;
    update();
}

std::shared_ptr<Picture> Sprite::fetch(PictureCache& cache) const {
    if (path_.empty()) return nullptr;
    // A null result isn't remembered: each later call asks the cache again.
    if (!picture_) {
        // Negative sides count as 0, and fractions round to whole pixels: 99.5 asks for 100.
        int w = static_cast<int>(std::lround(std::max(0.0, picture_size_.x)));
        int h = static_cast<int>(std::lround(std::max(0.0, picture_size_.y)));
        picture_ = cache.get(path_, w, h, raster_boost_);
    }
    return picture_;
}

std::shared_ptr<Picture> Sprite::loaded_picture() const {
    // Measuring may load the picture here, before any draw; with no current cache the result stays
    // null.
    if (!picture_)
        if (PictureCache* cache = PictureCache::current()) fetch(*cache);
    return picture_;
}

Vec2 Sprite::drawn_size() const {
    auto pic = loaded_picture();
    double nw = pic ? pic->width : 0, nh = pic ? pic->height : 0;
    double w = picture_size_.x, h = picture_size_.y;
    if (w > 0 && h > 0) return {w, h};
    // A 400×200 picture with size (100, 0) gives 100×50; with no picture the height is 0.
    if (w > 0) return {w, nw > 0 ? w * nh / nw : 0};
    if (h > 0) return {nh > 0 ? h * nw / nh : 0, h};
    return {nw, nh};
}

Rect2 Sprite::get_rect() const {
    Vec2 s = drawn_size();
    Vec2 at = offset_;
    if (centered_) at = at - s / 2.0;
    return {at, s};
}

Rect2 Sprite::global_rect() const {
    Rect2 local = get_rect();
    Vec2 gs = global_scale();
    // The offset scales along with the size, so a centred sprite grows around its position.
    return {global_position() + local.position * gs, local.size * gs};
}

bool Sprite::is_pixel_opaque(Vec2 p) const {
    Rect2 r = global_rect();
    // The size test also keeps the divisions below from dividing by zero.
    if (!r.has_point(p) || r.size.x <= 0 || r.size.y <= 0) return false;
    PictureCache* cache = PictureCache::current();
    auto pic = loaded_picture();
    if (!cache || !pic) return false;
    double u = (p.x - r.position.x) / r.size.x;
    double v = (p.y - r.position.y) / r.size.y;
    // Mirrored, a point at 0.25 across shows what the picture holds at 0.75.
    if (flip_h_) u = 1.0 - u;
    return cache->alpha_at(*pic, u, v) >= 128;
}

void Sprite::_draw(Renderer& renderer) {
    // A picture measured before any drawing, or kept from a renderer that is
    // gone, has no texture: ask the drawing renderer's cache again.
    // A picture made for another window size is made again at this one.
    if (picture_ && !renderer.pictures().is_current(*picture_)) picture_.reset();
    // Fetched before global_rect(), which would otherwise measure through the current cache.
    auto pic = fetch(renderer.pictures());
    if (!pic) return;
    Rect2 r = global_rect();
    Color m = final_modulate();
    if (highlight_) {
        Color c = highlight_color_;
        // The outline fades together with the sprite.
        c.a *= m.a;
        renderer.draw_picture_outline(*pic, r, c, highlight_width_, flip_h_);
    }
    // Drawn after the outline, so the picture lies on top of it.
    renderer.draw_picture(*pic, r, m, flip_h_);
}

}  // namespace qm
