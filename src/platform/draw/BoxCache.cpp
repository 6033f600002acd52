#include "platform/draw/BoxCache.h"

#include <cstdio>
#include <vector>

namespace qm {

namespace {
unsigned pack(Color c) { return (unsigned(c.a8()) << 24) | (unsigned(c.r8()) << 16) | (unsigned(c.g8()) << 8) | c.b8(); }
}  // namespace

BoxCache::~BoxCache() {
    for (auto& [k, e] : boxes_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* BoxCache::get(const BoxStyle& style, int w, int h, Color bg, Color bc, int* out_h) {
    int shadow = style.shadow.a > 0 ? static_cast<int>(std::round(style.shadow_offset)) : 0;
    char key[256];
    std::snprintf(key, sizeof key, "%d %d %08x %08x %08x %.1f %.1f %d", w, h, pack(bg), pack(bc), pack(style.shadow),
                  style.border_width, style.corner_radius, shadow);
    *out_h = h + shadow;
    ++clock_;
    if (auto it = boxes_.find(key); it != boxes_.end()) {
        it->second.used = clock_;
        return it->second.texture;
    }
    if (boxes_.size() >= 256) evict();
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h + shadow, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return nullptr;
    SDL_FillRect(surf, nullptr, 0);
    auto fill = [&](double x, double y, double fw, double fh, Color c) {
        SDL_Rect rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(fw), static_cast<int>(fh)};
        SDL_FillRect(surf, &rect, SDL_MapRGBA(surf->format, c.r8(), c.g8(), c.b8(), c.a8()));
    };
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
    boxes_[key] = {t, clock_};
    return t;
}

void BoxCache::evict() {
    // The older half goes; boxes on screen come back on their next draw.
    std::vector<std::uint64_t> uses;
    for (auto& [k, e] : boxes_) uses.push_back(e.used);
    std::nth_element(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2), uses.end());
    std::uint64_t cut = uses[uses.size() / 2];
    for (auto it = boxes_.begin(); it != boxes_.end();) {
        if (it->second.used <= cut) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = boxes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qm
