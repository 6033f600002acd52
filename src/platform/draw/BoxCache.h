#pragma once
// Pictures of boxes (bordered, rounded, with a drop shadow), made once per
// look and size and drawn as one blit. On the software renderer a box costs
// dozens of small fills to draw from scratch; from its picture it costs one
// copy. Owned by the Renderer, so the pictures die with it.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/base/Math.h"
#include "platform/draw/Theme.h"

namespace qm {

namespace box_shape {

// Horizontal inset of a rounded corner on the pixel row `row` (0 = the row at
// the very top or bottom of the shape).
inline double corner_inset(double radius, double row) {
    if (radius <= 0 || row >= radius) return 0;
    double dy = radius - row - 0.5;
    return std::round(radius - std::sqrt(std::max(0.0, radius * radius - dy * dy)));
}


// Calls `fill(x, y, w, h, colour)` for the spans that make up a bordered box
// with rounded corners on whole pixels, relative to the box's top left.
template <class Fill>
void box_spans(double w, double h, const BoxStyle& style, Color bg, Color bc, Fill fill) {
    double bw = bc.a > 0 ? std::min(std::round(style.border_width), std::floor(std::min(w, h) / 2)) : 0;
    double rad = std::min({std::round(style.corner_radius), std::floor(w / 2), std::floor(h / 2)});
    double irad = std::max(0.0, rad - bw);

    // Rows with the same spans are merged into one rectangle per span.
    struct Spans {
        double a = 0, b = 0, c = 0, d = 0;  // border [a,b), fill [b,c), border [c,d)
        bool operator==(const Spans&) const = default;
    };
    auto spans_at = [&](double y) {
        double row = std::min(y, h - 1 - y);
        double o = corner_inset(rad, row);
        Spans s;
        s.a = o;
        s.d = w - o;
        if (row < bw) {
            s.b = s.c = s.d;  // a full border row
        } else {
            double i = corner_inset(irad, row - bw);
            s.b = bw + i;
            s.c = w - bw - i;
        }
        return s;
    };
    auto flush = [&](const Spans& s, double ys, double ye) {
        double hh = ye - ys;
        if (s.b > s.a) fill(s.a, ys, s.b - s.a, hh, bc);
        if (s.c > s.b) fill(s.b, ys, s.c - s.b, hh, bg);
        if (s.d > s.c) fill(s.c, ys, s.d - s.c, hh, bc);
    };
    Spans run = spans_at(0);
    double run_start = 0;
    for (double y = 1; y < h; ++y) {
        Spans sp = spans_at(y);
        if (sp == run) continue;
        flush(run, run_start, y);
        run = sp;
        run_start = y;
    }
    flush(run, run_start, h);
}


}  // namespace box_shape

class BoxCache {
public:
    // Pictures kept at most, by count and by bytes of pixels; the least
    // recently drawn go first, never one drawn in the frame being made.
    static constexpr std::size_t MAX_BOXES = 256;
    static constexpr std::size_t MAX_BYTES = 16u << 20;

    explicit BoxCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~BoxCache();
    BoxCache(const BoxCache&) = delete;
    BoxCache& operator=(const BoxCache&) = delete;

    // The picture of a box of w×h pixels with these colours (its shadow
    // below it; *out_h is the picture's height including the shadow).
    SDL_Texture* get(const BoxStyle& style, int w, int h, Color bg, Color bc, int* out_h);
    std::size_t size() const { return boxes_.size(); }
    std::size_t bytes() const { return bytes_; }

    // A frame starts: what it draws stays until the next one.
    void begin_frame() { frame_start_ = clock_; }
    // Lets go of every box the last frame did not draw (after a screen change).
    void release_unused();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t used = 0;
    };
    void evict(std::size_t incoming);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> boxes_;
    std::uint64_t clock_ = 0;
    std::uint64_t frame_start_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace qm
