#include "platform/draw/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/BoxCache.h"
#include "platform/draw/CanvasItem.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/PictureCache.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {
SDL_Rect to_sdl(Rect2 r) {
    int x0 = static_cast<int>(std::floor(r.position.x));
    int y0 = static_cast<int>(std::floor(r.position.y));
    int x1 = static_cast<int>(std::ceil(r.position.x + r.size.x));
    int y1 = static_cast<int>(std::ceil(r.position.y + r.size.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl)
    : sdl_(sdl),
      pictures_(std::make_unique<PictureCache>(sdl)),
      fonts_(std::make_unique<FontCache>()),
      boxes_(std::make_unique<BoxCache>(sdl)) {
    SDL_RenderSetLogicalSize(sdl_, CANVAS_WIDTH, CANVAS_HEIGHT);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

void Renderer::clear(Color c) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, c.r8(), c.g8(), c.b8(), c.a8());
    SDL_RenderClear(sdl_);
    apply_clip();
}

void Renderer::fill_rect(Rect2 r, Color c) {
    if (c.a <= 0) return;
    SDL_Rect rect = to_sdl(r);
    // An opaque fill needs no blending; on the software renderer that is a
    // plain memory fill instead of a read-modify-write of every pixel.
    bool opaque = c.a8() == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, c.r8(), c.g8(), c.b8(), c.a8());
    SDL_RenderFillRect(sdl_, &rect);
    if (opaque) SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::outline_rect(Rect2 r, Color c, double width) {
    fill_rect({r.position, {r.size.x, width}}, c);
    fill_rect({{r.position.x, r.position.y + r.size.y - width}, {r.size.x, width}}, c);
    fill_rect({{r.position.x, r.position.y + width}, {width, r.size.y - 2 * width}}, c);
    fill_rect({{r.position.x + r.size.x - width, r.position.y + width}, {width, r.size.y - 2 * width}}, c);
}

void Renderer::draw_texture(SDL_Texture* texture, const SDL_Rect* src, Rect2 dest, Color m, bool flip_h) {
    if (!texture || m.a <= 0) return;
    SDL_SetTextureColorMod(texture, m.r8(), m.g8(), m.b8());
    SDL_SetTextureAlphaMod(texture, m.a8());
    // Whole pixels: a copy whose size matches the texture is a plain blit on
    // the software renderer, while a fractional one goes through scaling.
    int x = static_cast<int>(std::lround(dest.position.x));
    int y = static_cast<int>(std::lround(dest.position.y));
    SDL_Rect d{x, y, static_cast<int>(std::lround(dest.position.x + dest.size.x)) - x,
               static_cast<int>(std::lround(dest.position.y + dest.size.y)) - y};
    // The plain copy is far cheaper than the general one on the software
    // renderer, which would build a rotated copy even for no rotation.
    if (flip_h)
        SDL_RenderCopyEx(sdl_, texture, src, &d, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopy(sdl_, texture, src, &d);
}

void Renderer::draw_picture(const Picture& picture, Rect2 dest, Color modulate, bool flip_h) {
    // An opaque picture drawn at full strength needs no blending: on the
    // software renderer a whole-screen backdrop is then a copy, not a
    // read-modify-write of two million pixels.
    if (picture.opaque && picture.texture) {
        bool blend = modulate.a8() < 255;
        SDL_SetTextureBlendMode(picture.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    draw_texture(picture.texture, nullptr, dest, modulate, flip_h);
}

void Renderer::draw_picture_region(const Picture& picture, Rect2 src, Rect2 dest, Color modulate, bool flip_h) {
    // Regions are given in the picture's own size; the texture may have been
    // rasterised at another size.
    double sx = picture.width > 0 ? picture.texture_width / static_cast<double>(picture.width) : 1.0;
    double sy = picture.height > 0 ? picture.texture_height / static_cast<double>(picture.height) : 1.0;
    SDL_Rect s = to_sdl({src.position.x * sx, src.position.y * sy, src.size.x * sx, src.size.y * sy});
    draw_texture(picture.texture, &s, dest, modulate, flip_h);
}

void Renderer::draw_picture_outline(const Picture& picture, Rect2 dest, Color c, double width, bool flip_h) {
    SDL_Texture* shape = pictures_->silhouette(picture);
    if (!shape) return;
    static const double dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071, 0.7071}, {-0.7071, 0.7071},
                                      {0.7071, -0.7071}, {-0.7071, -0.7071}};
    for (auto& d : dirs) {
        Rect2 r{dest.position + Vec2{d[0] * width, d[1] * width}, dest.size};
        draw_texture(shape, nullptr, r, c, flip_h);
    }
}

void Renderer::push_clip(Rect2 r) {
    SDL_Rect rect = to_sdl(r);
    if (!clips_.empty()) {
        SDL_Rect out;
        if (!SDL_IntersectRect(&clips_.back(), &rect, &out)) out = {rect.x, rect.y, 0, 0};
        rect = out;
    }
    clips_.push_back(rect);
    apply_clip();
}

void Renderer::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
    apply_clip();
}

void Renderer::apply_clip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    } else if (clips_.back().w == 0 || clips_.back().h == 0) {
        // SDL treats an empty clip rect as "no clip"; clip to a far-off pixel instead.
        SDL_Rect none{-10, -10, 1, 1};
        SDL_RenderSetClipRect(sdl_, &none);
    } else {
        SDL_RenderSetClipRect(sdl_, &clips_.back());
    }
}

void Renderer::draw_tree(SceneTree& tree, Color background) {
    clips_.clear();
    clear(tree.transparent_background() ? Color(0, 0, 0, 0) : background);
    std::vector<int> layers{0};
    // The first walk draws layer 0 and finds which other layers exist.
    draw_subtree(tree.root(), 0, &layers);
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    for (int layer : layers)
        if (layer != 0) draw_subtree(tree.root(), layer, nullptr);
    clips_.clear();
    apply_clip();
}

void Renderer::draw_subtree(Node* node, int layer, std::vector<int>* layers_seen) {
    // `layer` is the layer being drawn; nodes under a CanvasLayer belong to
    // that layer, everything else to layer 0.
    struct Frame {
        static void walk(Renderer& r, Node* n, int drawing, int current, std::vector<int>* seen) {
            if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
                if (!cl->visible()) return;
                current = cl->layer();
                if (seen) seen->push_back(current);
            }
            auto* ci = dynamic_cast<CanvasItem*>(n);
            if (ci && !ci->visible()) return;
            if (ci && current == drawing) ci->_draw(r);
            std::vector<Node*> kids = CanvasItem::children_in_draw_order(n);
            bool clip = ci && ci->clips_children();
            if (clip) r.push_clip(ci->clip_rect());
            for (Node* k : kids) walk(r, k, drawing, current, seen);
            if (clip) r.pop_clip();
        }
    };
    Frame::walk(*this, node, layer, 0, layers_seen);
}

}  // namespace qm
