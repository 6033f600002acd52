#include "platform/draw/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/BoxCache.h"
#include "platform/draw/CanvasItem.h"
#include "platform/draw/FlatGroup.h"
#include "platform/draw/FontCache.h"
#include "platform/draw/PictureCache.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {

// Canvas edges mapped at fractional scales land a hair off whole pixels.
constexpr double EDGE = 1e-6;
// Changes spread over more than this share of the output are drawn whole:
// by then the clips and the repeated commands cost more than they save.
constexpr double WHOLE_FRAME_SHARE = 0.6;
// Opaque covers remembered while dropping what they hide.
constexpr std::size_t MAX_COVERS = 8;
constexpr std::size_t MAX_CHANGED_RECTS = 12;
// How long a new output size holds still before pictures are made for it.
constexpr std::uint64_t RESIZE_SETTLE_MS = 250;
// New text a window frame may make, in milliseconds; a page of lines opened
// at once shows over the next frames instead of stalling one.
constexpr double TEXT_BUDGET_MS = 8;
// Fewer unchanged commands than this are cheaper drawn than kept.
constexpr std::size_t MIN_SNAPSHOT_COMMANDS = 2;

std::vector<Renderer*>& live_renderers() {
    static std::vector<Renderer*> all;
    return all;
}

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    SDL_Rect out{};
    SDL_UnionRect(&a, &b, &out);
    return out;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

long long area(const SDL_Rect& r) { return empty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t rect_bits(const SDL_Rect& r) {
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.x)) << 48) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.y)) << 32) ^
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.w)) << 16) ^ static_cast<std::uint16_t>(r.h);
}

// Joins rectangles that overlap or nearly touch, so a moving item costs one
// clip, not one for its old place and one for its new.
void merge_rects(std::vector<SDL_Rect>& rects) {
    std::erase_if(rects, [](const SDL_Rect& r) { return empty(r); });
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect u = unite(rects[i], rects[j]);
                // Worth one rectangle when the union wastes little.
                if (area(u) <= (area(rects[i]) + area(rects[j])) * 5 / 4 + 64 * 64) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
    }
    if (rects.size() > MAX_CHANGED_RECTS) {
        SDL_Rect all = rects[0];
        for (const auto& r : rects) all = unite(all, r);
        rects = {all};
    }
}

}  // namespace

Renderer::Renderer(SDL_Renderer* sdl)
    : sdl_(sdl),
      pictures_(std::make_unique<PictureCache>(sdl)),
      fonts_(std::make_unique<FontCache>()),
      boxes_(std::make_unique<BoxCache>(sdl)) {
    live_renderers().push_back(this);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    update_output_size();
}

Renderer::~Renderer() {
    // The caches go first and tell us of their textures while we still listen.
    pictures_.reset();
    fonts_.reset();
    boxes_.reset();
    if (snapshot_) SDL_DestroyTexture(snapshot_);
    for (auto& [group, flat] : flats_)
        if (flat.texture) SDL_DestroyTexture(flat.texture);
    std::erase(live_renderers(), this);
}

void Renderer::destroy_texture(SDL_Texture* texture) {
    if (!texture) return;
    for (Renderer* r : live_renderers()) r->forget(texture);
    SDL_DestroyTexture(texture);
}

void Renderer::forget(SDL_Texture* t) {
    ids_.erase(t);
    // A texture let go in the middle of recording is not drawn from.
    auto drop = [t](std::vector<Command>& commands) {
        for (Command& c : commands)
            if (c.texture == t) {
                c.texture = nullptr;
                c.dst = c.bounds = c.opaque = {0, 0, 0, 0};
            }
    };
    if (recording_) drop(frame_);
    for (auto& [group, flat] : flats_) drop(flat.inner);
}

std::uint64_t Renderer::texture_id(SDL_Texture* t) {
    auto [it, added] = ids_.try_emplace(t, next_id_);
    if (added) ++next_id_;
    return it->second;
}

// --- the mapping ---

bool Renderer::update_output_size() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (w == out_w_ && h == out_h_ && valid_) return false;
    double before = scale_;
    Vec2 was = offset_;
    set_output_size(w, h);
    return before != scale_ || !(was == offset_);
}

void Renderer::set_output_size(int width, int height) {
    out_w_ = std::max(1, width);
    out_h_ = std::max(1, height);
    double s = std::min(out_w_ / static_cast<double>(CANVAS_WIDTH), out_h_ / static_cast<double>(CANVAS_HEIGHT));
    // The canvas fills the output from edge to edge along one side; the bars
    // of the other side start on whole pixels.
    Vec2 off{std::floor((out_w_ - CANVAS_WIDTH * s) / 2 + EDGE), std::floor((out_h_ - CANVAS_HEIGHT * s) / 2 + EDGE)};
    if (s != pictures_->scale()) {
        if (drawn_once_) pictures_due_ms_ = SDL_GetTicks64() + RESIZE_SETTLE_MS;
        else pictures_->set_scale(s);
    }
    scale_ = s;
    offset_ = off;
    valid_ = false;
}

double Renderer::pictures_due_in() const {
    if (pictures_due_ms_ == 0) return -1;
    std::uint64_t now = SDL_GetTicks64();
    return now >= pictures_due_ms_ ? 0 : (pictures_due_ms_ - now) / 1000.0;
}

void Renderer::settle_pictures() {
    if (pictures_due_ms_ == 0 || SDL_GetTicks64() < pictures_due_ms_) return;
    pictures_due_ms_ = 0;
    if (scale_ != pictures_->scale()) {
        pictures_->set_scale(scale_);
        valid_ = false;
    }
}

Vec2 Renderer::to_canvas(Vec2 p) const { return {(p.x - offset_.x) / scale_, (p.y - offset_.y) / scale_}; }

SDL_Rect Renderer::to_output(Rect2 r) const {
    int x0 = static_cast<int>(std::floor(offset_.x + r.position.x * scale_ + EDGE));
    int y0 = static_cast<int>(std::floor(offset_.y + r.position.y * scale_ + EDGE));
    int x1 = static_cast<int>(std::ceil(offset_.x + (r.position.x + r.size.x) * scale_ - EDGE));
    int y1 = static_cast<int>(std::ceil(offset_.y + (r.position.y + r.size.y) * scale_ - EDGE));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect Renderer::to_output_rounded(Rect2 r) const {
    // Whole pixels: a copy whose size matches the texture is a plain blit on
    // the software renderer, while a fractional one goes through scaling.
    int x0 = static_cast<int>(std::lround(offset_.x + r.position.x * scale_));
    int y0 = static_cast<int>(std::lround(offset_.y + r.position.y * scale_));
    int x1 = static_cast<int>(std::lround(offset_.x + (r.position.x + r.size.x) * scale_));
    int y1 = static_cast<int>(std::lround(offset_.y + (r.position.y + r.size.y) * scale_));
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- primitives ---

void Renderer::clear(Color c) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, c.r8(), c.g8(), c.b8(), c.a8());
    SDL_RenderClear(sdl_);
    apply_clip();
}

void Renderer::emit(Command c) {
    SDL_Rect out{0, 0, out_w_, out_h_};
    c.bounds = intersect(c.dst, out);
    if (!clips_.empty()) {
        c.has_clip = true;
        c.clip = clips_.back();
        c.bounds = intersect(c.bounds, c.clip);
    }
    if (empty(c.bounds)) return;
    c.opaque = empty(c.opaque) ? SDL_Rect{0, 0, 0, 0} : intersect(c.opaque, c.bounds);
    c.screen = empty(c.screen) ? c.opaque : unite(intersect(c.screen, c.bounds), c.opaque);
    if (!recording_) {
        execute(c, nullptr);
        apply_clip();
        return;
    }
    c.owner = owner_;
    if (c.texture) c.texture_id = texture_id(c.texture);
    frame_.push_back(c);
}

void Renderer::fill_rect(Rect2 r, Color c) {
    if (c.a <= 0) return;
    Command cmd;
    cmd.dst = to_output(r);
    cmd.color = {c.r8(), c.g8(), c.b8(), c.a8()};
    // An opaque fill needs no blending; on the software renderer that is a
    // plain memory fill instead of a read-modify-write of every pixel.
    bool opaque = c.a8() == 255;
    cmd.blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (opaque) cmd.opaque = cmd.dst;
    emit(cmd);
}

void Renderer::outline_rect(Rect2 r, Color c, double width) {
    fill_rect({r.position, {r.size.x, width}}, c);
    fill_rect({{r.position.x, r.position.y + r.size.y - width}, {r.size.x, width}}, c);
    fill_rect({{r.position.x, r.position.y + width}, {width, r.size.y - 2 * width}}, c);
    fill_rect({{r.position.x + r.size.x - width, r.position.y + width}, {width, r.size.y - 2 * width}}, c);
}

void Renderer::draw_texture(SDL_Texture* texture, const SDL_Rect* src, Rect2 dest, Color m, bool flip_h) {
    if (!texture || m.a <= 0) return;
    Command cmd;
    cmd.texture = texture;
    if (src) {
        cmd.src = *src;
        cmd.has_src = true;
    }
    cmd.dst = to_output_rounded(dest);
    cmd.color = {m.r8(), m.g8(), m.b8(), 255};
    cmd.alpha = m.a8();
    cmd.flip = flip_h;
    emit(cmd);
}

void Renderer::draw_texture_at_scale(SDL_Texture* texture, const SDL_Rect& src, Vec2 at, Color m, Vec2 stretch,
                                     SDL_Rect opaque, SDL_Rect screen) {
    if (!texture || m.a <= 0 || src.w <= 0 || src.h <= 0) return;
    Command cmd;
    cmd.texture = texture;
    cmd.src = src;
    cmd.has_src = true;
    int x = static_cast<int>(std::lround(offset_.x + at.x * scale_));
    int y = static_cast<int>(std::lround(offset_.y + at.y * scale_));
    cmd.dst = {x, y, static_cast<int>(std::lround(src.w * stretch.x)), static_cast<int>(std::lround(src.h * stretch.y))};
    cmd.color = {m.r8(), m.g8(), m.b8(), 255};
    cmd.alpha = m.a8();
    if (!empty(opaque) && cmd.alpha == 255 && stretch.x == 1 && stretch.y == 1)
        cmd.opaque = {x + opaque.x, y + opaque.y, opaque.w, opaque.h};
    if (!empty(screen) && stretch.x == 1 && stretch.y == 1) cmd.screen = {x + screen.x, y + screen.y, screen.w, screen.h};
    emit(cmd);
}

void Renderer::draw_picture(const Picture& picture, Rect2 dest, Color modulate, bool flip_h) {
    if (!picture.texture || modulate.a <= 0) return;
    Command cmd;
    cmd.texture = picture.texture;
    cmd.dst = to_output_rounded(dest);
    cmd.color = {modulate.r8(), modulate.g8(), modulate.b8(), 255};
    cmd.alpha = modulate.a8();
    cmd.flip = flip_h;
    // An opaque picture drawn at full strength needs no blending: on the
    // software renderer a whole-screen backdrop is then a copy, not a
    // read-modify-write of two million pixels. It hides what lies under it.
    if (picture.opaque && cmd.alpha == 255) {
        cmd.blend = SDL_BLENDMODE_NONE;
        cmd.opaque = cmd.dst;
    }
    bool plain = cmd.alpha == 255 && cmd.color.r == 255 && cmd.color.g == 255 && cmd.color.b == 255 && !flip_h;
    if (picture.sparse && plain && cmd.dst.w == picture.sparse->w && cmd.dst.h == picture.sparse->h)
        cmd.sparse = picture.sparse.get();
    emit(cmd);
}

void Renderer::draw_picture_region(const Picture& picture, Rect2 src, Rect2 dest, Color modulate, bool flip_h) {
    // Regions are given in the picture's own size; the texture may have been
    // rasterised at another size.
    double sx = picture.width > 0 ? picture.texture_width / static_cast<double>(picture.width) : 1.0;
    double sy = picture.height > 0 ? picture.texture_height / static_cast<double>(picture.height) : 1.0;
    Rect2 s{src.position.x * sx, src.position.y * sy, src.size.x * sx, src.size.y * sy};
    int x0 = static_cast<int>(std::floor(s.position.x)), y0 = static_cast<int>(std::floor(s.position.y));
    int x1 = static_cast<int>(std::ceil(s.position.x + s.size.x)), y1 = static_cast<int>(std::ceil(s.position.y + s.size.y));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    draw_texture(picture.texture, &r, dest, modulate, flip_h);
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
    SDL_Rect rect = to_output(r);
    if (!clips_.empty()) rect = intersect(clips_.back(), rect);
    clips_.push_back(rect);
    apply_clip();
}

void Renderer::pop_clip() {
    if (!clips_.empty()) clips_.pop_back();
    apply_clip();
}

void Renderer::apply_clip() {
    if (recording_) return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
    } else if (empty(clips_.back())) {
        // SDL treats an empty clip rect as "no clip"; clip to a far-off pixel instead.
        SDL_Rect none{-10, -10, 1, 1};
        SDL_RenderSetClipRect(sdl_, &none);
    } else {
        SDL_RenderSetClipRect(sdl_, &clips_.back());
    }
}

// --- running the commands ---

void Renderer::execute(const Command& c, const SDL_Rect* within) {
    if (c.flat && c.flat->stale) render_flat(*c.flat);
    SDL_Rect clip = c.has_clip ? c.clip : SDL_Rect{0, 0, out_w_, out_h_};
    if (within) clip = intersect(clip, *within);
    if (empty(clip)) return;
    SDL_RenderSetClipRect(sdl_, &clip);
    if (!c.texture) {
        SDL_SetRenderDrawBlendMode(sdl_, c.blend);
        SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(sdl_, &c.dst);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        return;
    }
    if (c.sparse && direct_target_ && !SDL_GetRenderTarget(sdl_)) {
        if (SDL_Surface* target = direct_target_()) {
            // Straight onto the renderer's pixels, after what it has queued.
            SDL_RenderFlush(sdl_);
            SDL_Rect kept;
            SDL_GetClipRect(target, &kept);
            SDL_SetClipRect(target, &clip);
            SDL_Rect dst = c.dst;
            bool drawn = SDL_BlitSurface(c.sparse, c.has_src ? &c.src : nullptr, target, &dst) == 0;
            SDL_SetClipRect(target, &kept);
            if (drawn) return;
        }
    }
    SDL_SetTextureBlendMode(c.texture, c.blend);
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.alpha);
    const SDL_Rect* src = c.has_src ? &c.src : nullptr;
    SDL_Rect cropped_src, cropped_dst;
    if (crop_stretch(c, clip, &cropped_src, &cropped_dst)) {
        if (c.flip)
            SDL_RenderCopyEx(sdl_, c.texture, &cropped_src, &cropped_dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
        else
            SDL_RenderCopy(sdl_, c.texture, &cropped_src, &cropped_dst);
        return;
    }
    // The plain copy is far cheaper than the general one on the software
    // renderer, which would build a rotated copy even for no rotation.
    if (c.flip)
        SDL_RenderCopyEx(sdl_, c.texture, src, &c.dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
    else
        SDL_RenderCopy(sdl_, c.texture, src, &c.dst);
}

bool Renderer::crop_stretch(const Command& c, const SDL_Rect& clip, SDL_Rect* src, SDL_Rect* dst) const {
    // A stretched picture reaching past the output's edge (a push-in's
    // backdrop) would be stretched whole into a scratch copy by the software
    // renderer and then clipped: two full passes and an allocation each time.
    // Only the part that shows is stretched instead.
    SDL_Rect s = c.src;
    if (!c.has_src && SDL_QueryTexture(c.texture, nullptr, nullptr, &s.w, &s.h) != 0) return false;
    if (!c.has_src) s.x = s.y = 0;
    if ((s.w == c.dst.w && s.h == c.dst.h) || c.dst.w <= 0 || c.dst.h <= 0) return false;
    SDL_Rect out{0, 0, out_w_, out_h_};
    if (contains(out, c.dst)) return false;
    SDL_Rect v = intersect(intersect(c.dst, out), clip);
    if (empty(v)) return false;
    double kx = s.w / static_cast<double>(c.dst.w), ky = s.h / static_cast<double>(c.dst.h);
    // Mirrored, the left of the output shows the right of the picture.
    double left = c.flip ? c.dst.x + c.dst.w - (v.x + v.w) : v.x - c.dst.x;
    int x0 = s.x + static_cast<int>(std::lround(left * kx));
    int x1 = s.x + static_cast<int>(std::lround((left + v.w) * kx));
    int y0 = s.y + static_cast<int>(std::lround((v.y - c.dst.y) * ky));
    int y1 = s.y + static_cast<int>(std::lround((v.y + v.h - c.dst.y) * ky));
    if (x1 <= x0 || y1 <= y0) return false;
    *src = {x0, y0, x1 - x0, y1 - y0};
    *dst = v;
    return true;
}

void Renderer::replay_all() {
    std::size_t first = 0;
    if (snap_use_ > 0) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_RenderCopy(sdl_, snapshot_, nullptr, nullptr);
        first = snap_use_;
    } else {
        clear(background_);
    }
    for (std::size_t i = first; i < frame_.size(); ++i)
        if (frame_[i].texture || frame_[i].color.a > 0) execute(frame_[i], nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    changed_.assign(1, SDL_Rect{0, 0, out_w_, out_h_});
    last_full_ = true;
}

void Renderer::replay_in(const std::vector<SDL_Rect>& rects) {
    std::size_t first = snap_use_;
    for (const SDL_Rect& r : rects) {
        SDL_RenderSetClipRect(sdl_, &r);
        if (first > 0) {
            SDL_RenderCopy(sdl_, snapshot_, &r, &r);
        } else {
            // Clearing ignores the clip; a plain fill of the background does not.
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl_, background_.r8(), background_.g8(), background_.b8(), background_.a8());
            SDL_RenderFillRect(sdl_, &r);
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        }
        for (std::size_t i = first; i < frame_.size(); ++i) {
            const Command& c = frame_[i];
            if (SDL_HasIntersection(&c.bounds, &r) && (c.texture || c.color.a > 0)) execute(c, &r);
        }
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    changed_ = rects;
    last_full_ = false;
}

std::uint64_t Renderer::hash_of(const Command& c) {
    std::uint64_t h = 0x51ed27;
    h = mix(h, c.texture_id);
    h = mix(h, rect_bits(c.dst));
    h = mix(h, c.has_src ? rect_bits(c.src) : 1);
    h = mix(h, c.has_clip ? rect_bits(c.clip) : 2);
    h = mix(h, (static_cast<std::uint64_t>(c.color.r) << 24) | (c.color.g << 16) | (c.color.b << 8) | c.color.a);
    h = mix(h, (static_cast<std::uint64_t>(c.alpha) << 8) | (static_cast<std::uint64_t>(c.blend) << 1) | c.flip);
    if (c.content) h = mix(h, c.content);
    return h;
}

void Renderer::prepare_snapshot() {
    std::vector<std::uint64_t> now;
    now.reserve(frame_.size());
    for (const Command& c : frame_) now.push_back(hash_of(c));
    snap_use_ = 0;
    bool fits = snapshot_ && snap_w_ == out_w_ && snap_h_ == out_h_ && background_ == last_background_;
    // How far from `from` on the frame is what the last frame drew.
    auto unchanged_from = [&](std::size_t from) {
        while (from < now.size() && from < last_hashes_.size() && now[from] == last_hashes_[from]) ++from;
        return from;
    };
    std::size_t kept = snap_hashes_.size();
    bool reusable = fits && kept > 0 && kept < now.size() && std::equal(snap_hashes_.begin(), snap_hashes_.end(), now.begin());
    // A kept picture that has served a while takes in what has since held
    // still above it (the panels over rain once the line has typed).
    std::size_t grown = reusable && snap_frames_ >= 2 ? unchanged_from(kept) : kept;
    if (reusable && (grown == kept || grown >= now.size())) {
        snap_use_ = kept;
        ++snap_frames_;
    } else {
        // What stayed the same since the last frame, from the bottom up, is
        // likely to stay so: keep its picture when something above changes.
        std::size_t same = reusable ? grown : unchanged_from(0);
        // A kept picture that served several frames and now moved as a
        // whole (a push-in's step under falling rain) is kept again at once
        // from the same items: waiting a frame to see them hold still would
        // draw them twice for every step.
        if (!reusable && fits && snap_frames_ >= 2 && worth_keeping(kept) && kept < now.size() && same < kept &&
            std::equal(snap_owners_.begin(), snap_owners_.end(), frame_.begin(),
                       [](const void* owner, const Command& c) { return owner == c.owner; }))
            same = std::max(kept, unchanged_from(kept));
        if (same >= now.size()) same = kept < now.size() ? kept : 0;
        snap_hashes_.clear();
        snap_owners_.clear();
        snap_frames_ = 0;
        if (worth_keeping(same) && same < now.size()) {
            if (!snapshot_ || snap_w_ != out_w_ || snap_h_ != out_h_) {
                if (snapshot_) SDL_DestroyTexture(snapshot_);
                snapshot_ = SDL_CreateTexture(sdl_, opaque_format(), SDL_TEXTUREACCESS_TARGET, out_w_, out_h_);
                snap_w_ = out_w_;
                snap_h_ = out_h_;
                if (snapshot_) SDL_SetTextureBlendMode(snapshot_, SDL_BLENDMODE_NONE);
            }
            SDL_Texture* target = SDL_GetRenderTarget(sdl_);
            if (snapshot_ && SDL_SetRenderTarget(sdl_, snapshot_) == 0) {
                clear(background_);
                for (std::size_t i = 0; i < same; ++i)
                    if (frame_[i].texture || frame_[i].color.a > 0) execute(frame_[i], nullptr);
                SDL_RenderSetClipRect(sdl_, nullptr);
                SDL_SetRenderTarget(sdl_, target);
                snap_hashes_.assign(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(same));
                for (std::size_t i = 0; i < same; ++i) snap_owners_.push_back(frame_[i].owner);
                snap_use_ = same;
            }
        }
    }
    last_hashes_ = std::move(now);
}

Uint32 Renderer::opaque_format() const {
    // Pictures that are copied whole onto the output (the kept picture, a
    // flattened group) are made in the output's own format: the software
    // renderer then copies rows instead of converting every pixel.
    if (direct_target_)
        if (SDL_Surface* target = direct_target_(); target && SDL_BYTESPERPIXEL(target->format->format) == 4)
            return target->format->format;
    return SDL_PIXELFORMAT_ARGB8888;
}

bool Renderer::worth_keeping(std::size_t commands) const {
    // Several layers, or one that is stretched (a zoomed picture), cost more
    // to draw again than the kept picture costs to copy.
    if (commands >= MIN_SNAPSHOT_COMMANDS) return true;
    for (std::size_t i = 0; i < commands && i < frame_.size(); ++i)
        if (frame_[i].flat || (frame_[i].has_src && (frame_[i].src.w != frame_[i].dst.w || frame_[i].src.h != frame_[i].dst.h)))
            return true;
    return false;
}

void Renderer::drop_covered() {
    // From the top down: whatever lies wholly under an opaque cover drawn
    // later can never show, so it is neither drawn nor compared.
    std::vector<SDL_Rect> covers;
    std::vector<Command> kept;
    kept.reserve(frame_.size());
    covered_ = 0;
    for (auto it = frame_.rbegin(); it != frame_.rend(); ++it) {
        if (empty(it->bounds)) continue;
        bool hidden = std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& c) { return contains(c, it->bounds); });
        if (hidden) {
            ++covered_;
            continue;
        }
        kept.push_back(*it);
        if (empty(it->opaque)) continue;
        if (covers.size() < MAX_COVERS) {
            covers.push_back(it->opaque);
        } else {
            auto smallest = std::min_element(covers.begin(), covers.end(),
                                             [](const SDL_Rect& a, const SDL_Rect& b) { return area(a) < area(b); });
            if (area(*smallest) < area(it->opaque)) *smallest = it->opaque;
        }
    }
    std::reverse(kept.begin(), kept.end());
    frame_ = std::move(kept);
}

namespace {

// What of `a` lies outside `b`: up to four rectangles.
void subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>* out) {
    SDL_Rect i = intersect(a, b);
    if (empty(i)) {
        out->push_back(a);
        return;
    }
    if (i.y > a.y) out->push_back({a.x, a.y, a.w, i.y - a.y});
    if (i.y + i.h < a.y + a.h) out->push_back({a.x, i.y + i.h, a.w, a.y + a.h - (i.y + i.h)});
    if (i.x > a.x) out->push_back({a.x, i.y, i.x - a.x, i.h});
    if (i.x + i.w < a.x + a.w) out->push_back({i.x + i.w, i.y, a.x + a.w - (i.x + i.w), i.h});
}

}  // namespace

void Renderer::lift_overlays() {
    // Rain over a story picture changes at every jump, and the dialogue box,
    // its text and the buttons over the rain would be blended again each
    // time. Panels that are all but opaque need not show the rain beneath
    // them, so the rain can be drawn last, cut out of them: everything else
    // then stays the same from jump to jump and is kept in the kept picture.
    // Only done when nothing over the rain but such panels (and what lies
    // inside them) meets it; otherwise the frame keeps its order.
    constexpr std::size_t MAX_SCREENS = 12;
    lifted_ = false;
    auto first = std::find_if(frame_.begin(), frame_.end(), [](const Command& c) { return c.sparse != nullptr; });
    if (first == frame_.end()) return;
    std::vector<SDL_Rect> screens;
    std::vector<SDL_Rect> overlays;
    bool tops = false;
    for (auto it = first; it != frame_.end(); ++it) {
        if (it->sparse) {
            overlays.push_back(it->bounds);
            continue;
        }
        tops = true;
        if (!empty(it->screen)) screens.push_back(it->screen);
    }
    if (!tops || screens.size() > MAX_SCREENS) return;
    for (auto it = first; it != frame_.end(); ++it) {
        if (it->sparse) continue;
        bool meets = std::any_of(overlays.begin(), overlays.end(), [&](const SDL_Rect& o) {
            return SDL_HasIntersection(&o, &it->bounds);
        });
        bool screened = std::any_of(screens.begin(), screens.end(), [&](const SDL_Rect& s) { return contains(s, it->bounds); });
        if (meets && !screened) return;
    }
    std::vector<Command> lifted(frame_.begin(), first);
    std::vector<Command> rain;
    for (auto it = first; it != frame_.end(); ++it) {
        if (!it->sparse) {
            lifted.push_back(*it);
            continue;
        }
        std::vector<SDL_Rect> pieces{it->bounds};
        for (const SDL_Rect& s : screens) {
            std::vector<SDL_Rect> next;
            for (const SDL_Rect& p : pieces) subtract(p, s, &next);
            pieces = std::move(next);
        }
        for (const SDL_Rect& p : pieces) {
            Command piece = *it;
            piece.clip = p;
            piece.has_clip = true;
            piece.bounds = p;
            piece.opaque = piece.screen = {0, 0, 0, 0};
            rain.push_back(piece);
        }
    }
    lifted.insert(lifted.end(), rain.begin(), rain.end());
    frame_ = std::move(lifted);
    lifted_ = true;
}

std::vector<Renderer::Group> Renderer::groups_of(const std::vector<Command>& commands) const {
    std::vector<Group> groups;
    for (const Command& c : commands) {
        if (groups.empty() || groups.back().owner != c.owner) groups.push_back({c.owner, 0x51ed27, {0, 0, 0, 0}});
        Group& g = groups.back();
        g.hash = mix(g.hash, hash_of(c));
        g.bounds = unite(g.bounds, c.bounds);
    }
    return groups;
}

bool Renderer::find_changes(std::vector<SDL_Rect>* rects) const {
    // What each item drew now against what it drew last time, item by item;
    // items that changed places in the drawing order call for a whole frame.
    std::vector<Group> now = groups_of(frame_);
    std::unordered_map<const void*, std::vector<std::size_t>> before;
    for (std::size_t i = 0; i < last_groups_.size(); ++i) before[last_groups_[i].owner].push_back(i);
    std::unordered_map<const void*, std::size_t> seen;
    std::vector<bool> matched(last_groups_.size(), false);
    std::size_t last_index = 0;
    bool any = false;
    for (const Group& g : now) {
        std::size_t nth = seen[g.owner]++;
        auto it = before.find(g.owner);
        if (it == before.end() || nth >= it->second.size()) {
            rects->push_back(g.bounds);
            continue;
        }
        std::size_t old = it->second[nth];
        if (any && old < last_index) return false;
        any = true;
        last_index = old;
        matched[old] = true;
        if (last_groups_[old].hash != g.hash) {
            rects->push_back(last_groups_[old].bounds);
            rects->push_back(g.bounds);
        }
    }
    for (std::size_t i = 0; i < last_groups_.size(); ++i)
        if (!matched[i]) rects->push_back(last_groups_[i].bounds);
    return true;
}

// --- the tree ---

bool Renderer::unfinished() const { return fonts_->deferred(); }

void Renderer::record(SceneTree& tree, Color background, double text_budget_ms) {
    settle_pictures();
    drawn_once_ = true;
    ++frame_number_;
    clips_.clear();
    frame_.clear();
    background_ = tree.transparent_background() ? Color(0, 0, 0, 0) : background;
    fonts_->begin_frame(text_budget_ms);
    boxes_->begin_frame();
    recording_ = true;
    std::vector<int> layers{0};
    // The first walk draws layer 0 and finds which other layers exist.
    draw_subtree(tree.root(), 0, &layers);
    std::sort(layers.begin(), layers.end());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
    for (int layer : layers)
        if (layer != 0) draw_subtree(tree.root(), layer, nullptr);
    recording_ = false;
    owner_ = nullptr;
    clips_.clear();
    release_flats();
    drop_covered();
    lift_overlays();
}

void Renderer::draw_tree(SceneTree& tree, Color background) {
    update_output_size();
    record(tree, background);
    snap_use_ = 0;
    last_hashes_.clear();
    replay_all();
    last_groups_ = groups_of(frame_);
    last_background_ = background_;
    valid_ = true;
}

bool Renderer::draw_changes(SceneTree& tree, Color background) {
    bool remapped = update_output_size();
    record(tree, background, TEXT_BUDGET_MS);
    std::vector<SDL_Rect> rects;
    bool whole = !valid_ || remapped || !(background_ == last_background_) || !find_changes(&rects);
    if (whole) snap_hashes_.clear();
    prepare_snapshot();
    bool drew = true;
    if (!whole) {
        SDL_Rect out{0, 0, out_w_, out_h_};
        for (SDL_Rect& r : rects) r = intersect(r, out);
        merge_rects(rects);
        long long total = 0;
        for (const SDL_Rect& r : rects) total += area(r);
        if (rects.empty()) {
            changed_.clear();
            last_full_ = false;
            drew = false;
        } else if (total > static_cast<long long>(WHOLE_FRAME_SHARE * area(out))) {
            whole = true;
        } else {
            replay_in(rects);
        }
    }
    if (whole) replay_all();
    last_groups_ = groups_of(frame_);
    last_background_ = background_;
    valid_ = true;
    return drew;
}

void Renderer::draw_subtree(Node* node, int layer, std::vector<int>* layers_seen) {
    walk(node, layer, 0, layers_seen);
}

void Renderer::walk(Node* n, int drawing, int current, std::vector<int>* seen) {
    // `drawing` is the layer being drawn; nodes under a CanvasLayer belong
    // to that layer, everything else to layer 0.
    if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
        if (!cl->visible()) return;
        current = cl->layer();
        if (seen) seen->push_back(current);
    }
    auto* ci = dynamic_cast<CanvasItem*>(n);
    if (ci && !ci->visible()) return;
    if (auto* group = dynamic_cast<FlatGroup*>(n); group && current == drawing && group->moved()) {
        draw_flat(*group, drawing, current, seen);
        return;
    }
    if (ci && current == drawing) {
        owner_ = ci;
        ci->_draw(*this);
    }
    std::vector<Node*> kids = CanvasItem::children_in_draw_order(n);
    bool clip = ci && ci->clips_children();
    if (clip) push_clip(ci->clip_rect());
    for (Node* k : kids) walk(k, drawing, current, seen);
    if (clip) pop_clip();
}

void Renderer::draw_flat(FlatGroup& group, int drawing, int current, std::vector<int>* seen) {
    // The children's commands, recorded apart as they lie at rest.
    std::vector<Command> outer;
    outer.swap(frame_);
    std::vector<SDL_Rect> outer_clips;
    outer_clips.swap(clips_);
    owner_ = &group;
    group._draw(*this);
    for (Node* k : CanvasItem::children_in_draw_order(&group)) walk(k, drawing, current, seen);
    std::vector<Command> inner;
    inner.swap(frame_);
    frame_.swap(outer);
    clips_.swap(outer_clips);
    owner_ = &group;

    // The zoom and pan, in output pixels.
    const double z = group.zoom();
    const Vec2 f = offset_ + group.focus() * scale_;
    const Vec2 pan = group.pan() * scale_;
    auto moved = [&](const SDL_Rect& r) {
        int x0 = static_cast<int>(std::lround(f.x + (r.x - f.x) * z + pan.x));
        int y0 = static_cast<int>(std::lround(f.y + (r.y - f.y) * z + pan.y));
        int x1 = static_cast<int>(std::lround(f.x + (r.x + r.w - f.x) * z + pan.x));
        int y1 = static_cast<int>(std::lround(f.y + (r.y + r.h - f.y) * z + pan.y));
        return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    };
    SDL_Rect area = intersect(to_output(Rect2(0, 0, CANVAS_WIDTH, CANVAS_HEIGHT)), SDL_Rect{0, 0, out_w_, out_h_});
    bool opaque = !empty(area) && std::any_of(inner.begin(), inner.end(), [&](const Command& c) {
        return !empty(c.opaque) && contains(c.opaque, area);
    });
    if (!opaque) {
        // Layer by layer, each moved: a see-through picture made flat would
        // blend its edges twice.
        for (Command c : inner) {
            c.dst = moved(c.dst);
            if (c.has_clip) c.clip = moved(c.clip);
            c.opaque = c.screen = {0, 0, 0, 0};
            c.bounds = intersect(c.dst, SDL_Rect{0, 0, out_w_, out_h_});
            if (c.has_clip) c.bounds = intersect(c.bounds, c.clip);
            if (!clips_.empty()) {
                c.clip = c.has_clip ? intersect(c.clip, clips_.back()) : clips_.back();
                c.has_clip = true;
                c.bounds = intersect(c.bounds, clips_.back());
            }
            if (!empty(c.bounds)) frame_.push_back(c);
        }
        return;
    }
    Flat& flat = flats_[&group];
    flat.frame = frame_number_;
    if (!flat.texture || flat.w != area.w || flat.h != area.h) {
        if (flat.texture) destroy_texture(flat.texture);
        flat.texture = SDL_CreateTexture(sdl_, opaque_format(), SDL_TEXTUREACCESS_TARGET, area.w, area.h);
        flat.w = area.w;
        flat.h = area.h;
        flat.stale = true;
        if (!flat.texture) {
            flats_.erase(&group);
            return;
        }
        SDL_SetTextureBlendMode(flat.texture, SDL_BLENDMODE_NONE);
    }
    std::uint64_t hash = mix(0x51ed27, rect_bits(area));
    for (const Command& c : inner) hash = mix(hash, hash_of(c));
    if (hash != flat.hash) {
        flat.hash = hash;
        flat.stale = true;
    }
    flat.area = area;
    flat.inner = std::move(inner);
    Command cmd;
    cmd.texture = flat.texture;
    cmd.flat = &flat;
    cmd.content = hash;
    cmd.dst = moved(area);
    cmd.color = {255, 255, 255, 255};
    cmd.blend = SDL_BLENDMODE_NONE;
    cmd.opaque = cmd.dst;
    emit(cmd);
}

void Renderer::render_flat(Flat& flat) {
    SDL_Texture* target = SDL_GetRenderTarget(sdl_);
    if (SDL_SetRenderTarget(sdl_, flat.texture) != 0) return;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    // The texture starts at the canvas's corner on the output.
    const int out_w = out_w_, out_h = out_h_;
    out_w_ = flat.w;
    out_h_ = flat.h;
    auto shifted = [&](SDL_Rect r) { return SDL_Rect{r.x - flat.area.x, r.y - flat.area.y, r.w, r.h}; };
    for (Command c : flat.inner) {
        if (!c.texture && c.color.a == 0) continue;
        c.dst = shifted(c.dst);
        c.clip = shifted(c.clip);
        execute(c, nullptr);
    }
    out_w_ = out_w;
    out_h_ = out_h;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderTarget(sdl_, target);
    flat.stale = false;
}

void Renderer::release_flats() {
    // A group not drawn this frame (off screen, hidden, gone) lets go of its picture.
    for (auto it = flats_.begin(); it != flats_.end();) {
        if (it->second.frame != frame_number_) {
            if (it->second.texture) destroy_texture(it->second.texture);
            it = flats_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qm
