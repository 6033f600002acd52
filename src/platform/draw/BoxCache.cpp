/*
 * Paints boxes into textures and hands back the stored one when the same look and size is asked
 * for again. Each get() advances clock_ and stamps its entry with it, and begin_frame() copies the
 * clock into frame_start_. An entry stamped later than frame_start_ therefore belongs to the
 * current frame, and both evict() and release_unused() spare it. bytes_ must follow every
 * insertion and removal, as the size limit is judged by it.
 */
#include "platform/draw/BoxCache.h"

#include <cstdio>
#include <vector>

#include "platform/draw/Renderer.h"

namespace qm {

namespace {
unsigned pack(Color c) { return (unsigned(c.a8()) << 24) | (unsigned(c.r8()) << 16) | (unsigned(c.g8()) << 8) | c.b8(); }
}  // namespace

BoxCache::~BoxCache() {
    for (auto& [k, e] : boxes_)
        if (e.texture) Renderer::destroy_texture(e.texture);
}

SDL_Texture* BoxCache::get(const BoxStyle& style, int w, int h, Color bg, Color bc, int* out_h) {
    // A fully transparent shadow counts as no shadow and adds no height.
    int shadow = style.shadow.a > 0 ? static_cast<int>(std::round(style.shadow_offset)) : 0;
    char key[256];
    // Whatever changes the pixels has to be part of the key, or boxes that look different would
    // share one picture.
    std::snprintf(key, sizeof key, "%d %d %08x %08x %08x %.1f %.1f %d", w, h, pack(bg), pack(bc), pack(style.shadow),
                  style.border_width, style.corner_radius, shadow);
    *out_h = h + shadow;
    ++clock_;
    if (auto it = boxes_.find(key); it != boxes_.end()) {
        it->second.used = clock_;
        return it->second.texture;
    }
    // Four bytes a pixel: a 100×50 box with a shadow offset of 4 counts as 100 × 54 × 4 = 21600.
    std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h + shadow) * 4;
    if (boxes_.size() >= MAX_BOXES || bytes_ + bytes > MAX_BYTES) evict(bytes);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h + shadow, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return nullptr;
    // Clears to transparent, so the area outside rounded corners lets the background through.
    SDL_FillRect(surf, nullptr, 0);
    auto fill = [&](double x, double y, double fw, double fh, Color c) {
        SDL_Rect rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(fw), static_cast<int>(fh)};
        SDL_FillRect(surf, &rect, SDL_MapRGBA(surf->format, c.r8(), c.g8(), c.b8(), c.a8()));
    };
    // The shadow is a borderless box of the same shape moved down. It goes first because
    // SDL_FillRect overwrites instead of blending, so the box replaces the shadow pixels it
    // covers.
    if (shadow > 0) {
        BoxStyle shade{style.shadow, {0, 0, 0, 0}, 0, style.corner_radius};
        box_shape::box_spans(w, h, shade, style.shadow, {0, 0, 0, 0}, [&](double x, double y, double fw, double fh, Color c) {
            fill(x, y + shadow, fw, fh, c);
        });
    }
    box_shape::box_spans(w, h, style, bg, bc, fill);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surf);
    SDL_FreeSurface(surf);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    boxes_[key] = {t, bytes, clock_};
    bytes_ += bytes;
    return t;
}

void BoxCache::evict(std::size_t incoming) {
    // The least recently drawn go until a quarter of the room is free; boxes
    // on screen come back on their next draw.
    std::vector<std::pair<std::uint64_t, std::string>> order;
    order.reserve(boxes_.size());
    for (auto& [k, e] : boxes_)
        if (e.used <= frame_start_) order.emplace_back(e.used, k);
    // Pairs compare by their stamp first, which puts the least recently used in front.
    std::sort(order.begin(), order.end());
    for (const auto& [used, key] : order) {
        // Stops below 192 boxes and at no more than 12 MiB including the incoming one. If every
        // box belongs to the current frame there are no candidates, and the cache grows past its
        // limits.
        if (boxes_.size() < MAX_BOXES * 3 / 4 && bytes_ + incoming <= MAX_BYTES * 3 / 4) break;
        auto it = boxes_.find(key);
        if (it->second.texture) Renderer::destroy_texture(it->second.texture);
        bytes_ -= it->second.bytes;
        boxes_.erase(it);
    }
}

void BoxCache::release_unused() {
    for (auto it = boxes_.begin(); it != boxes_.end();) {
        if (it->second.used <= frame_start_) {
            if (it->second.texture) Renderer::destroy_texture(it->second.texture);
            bytes_ -= it->second.bytes;
            it = boxes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qm
