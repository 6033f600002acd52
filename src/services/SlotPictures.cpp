/*
 * Takes a picture of the screen shortly after it is asked for, shrinks it and writes it as a PNG,
 * and loads such pictures back. request() notes one wanted file, and step(), called once a frame,
 * decides when to capture it or to drop it. The screen's pixels are copied on the calling thread;
 * a worker, where threads exist, does the shrinking, encoding and writing. Each running write
 * stays in writes_ until collect() takes its result and passes on any error. Loaded pictures are
 * shared through a cache of their own.
 */
#include "services/SlotPictures.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <system_error>

#include "platform/app/App.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

// Empty until set_canvas_source() fills it; while it is set, take_screen() asks it alone and never
// the App.
SlotPictures::CanvasSource& canvas_source() {
    static SlotPictures::CanvasSource source;
    return source;
}

// The screen as a surface of its own, for the worker to shrink; null when
// there is none.
SDL_Surface* take_screen() {
    SDL_Surface* screen = nullptr;
    // The conversion makes a new surface even when the format already matches, so the result
    // outlives the canvas lent to the callback. Whoever calls take_screen() must free it.
    auto keep = [&](SDL_Surface* s) { screen = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0); };
    if (canvas_source()) {
        canvas_source()(keep);
        return screen;
    }
    App* app = App::current();
    if (!app) return nullptr;
    // In a window the frame already shown is the picture: one copy of its
    // pixels. Otherwise the screenshot's path draws it afresh; the renderer
    // keeps its pictures made for the window meanwhile.
    if ((screen = app->take_shown_frame())) return screen;
    app->with_canvas(keep);
    return screen;
}

// Takes ownership of the screen and frees it whether or not shrinking worked. It may run on a
// worker, so it uses nothing but its arguments. An empty string means success.
std::string shrink_encode_and_write(SDL_Surface* screen, const std::filesystem::path& file) {
    std::vector<std::uint8_t> rgba = SlotPictures::shrink(screen);
    SDL_FreeSurface(screen);
    std::string error;
    if (rgba.empty()) return "Cannot save \"" + path_to_utf8(file) + "\": the screen cannot be read.";
    std::string bytes = SlotPictures::encode_png(rgba, &error);
    if (bytes.empty()) return "Cannot save \"" + path_to_utf8(file) + "\": " + error;
    if (!AtomicFile::write_atomic(file, bytes, &error)) return error;
    return {};
}

// The browser build without threads writes where it stands.
constexpr bool HAS_THREADS =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif

}  // namespace

SlotPictures::SlotPictures() = default;

// Waits for the writes still running. A picture that was requested but not yet captured is not
// taken.
SlotPictures::~SlotPictures() { finish(); }

void SlotPictures::set_canvas_source(CanvasSource source) { canvas_source() = std::move(source); }

void SlotPictures::request(const std::filesystem::path& file, const void* screen) {
    if (file.empty()) return;
    // There is one place for a wanted file: a second request before the capture replaces the first
    // and starts the wait anew.
    wanted_ = file;
    asked_at_ = frame_;
    asked_on_ = screen;
}

// Waits for a running write of this file, so that a caller who deletes the file afterwards does
// not see it come back. The finished write stays listed for collect().
void SlotPictures::cancel(const std::filesystem::path& file) {
    if (wanted_ == file) wanted_.clear();
    for (Write& w : writes_)
        if (w.file == file && w.result.valid()) w.result.wait();
}

void SlotPictures::take_now(Failures* failures) {
    if (!wanted_.empty()) capture(failures);
}

void SlotPictures::step(Failures* failures, const void* screen) {
    ++frame_;
    // Another screen has come up since the request, so a capture now would show the wrong scene. A
    // request made with a null screen skips this check.
    if (!wanted_.empty() && asked_on_ && screen != asked_on_) wanted_.clear();
    // A request made at frame 7 is passed over by the step that counts 8 and captured by the one
    // that counts 9, which leaves a frame to be drawn in between.
    if (!wanted_.empty() && frame_ > asked_at_ + 1) capture(failures);
    collect(failures, false);
}

void SlotPictures::finish(Failures* failures) { collect(failures, true); }

void SlotPictures::capture(Failures* failures) {
    std::filesystem::path file = std::move(wanted_);
    // A moved-from path need not be empty, and the other methods test wanted_.empty(). Clearing it
    // here also means a failed capture is not tried again.
    wanted_.clear();
    SDL_Surface* screen = take_screen();
    if (!screen) return;
    // One write per file at a time, so an older picture never lands last.
    for (Write& w : writes_)
        if (w.file == file && w.result.valid()) w.result.wait();
    // Without threads the error is known at once, so it is reported here and nothing is added to
    // writes_.
    if (!HAS_THREADS) {
        std::string error = shrink_encode_and_write(screen, file);
        if (!error.empty() && failures) failures->push_back({file, error});
        return;
    }
    // Shrinking reads every pixel of the screen: the worker does it too.
    Write w;
    w.file = file;
    // The worker gets its own copy of the path and now owns the surface, so this thread must not
    // touch the screen again.
    w.result = std::async(std::launch::async, [screen, file] { return shrink_encode_and_write(screen, file); });
    writes_.push_back(std::move(w));
}

// With wait set, get() blocks until each write is done; otherwise unfinished ones stay for a later
// call. A future can be read only once, so its entry is erased right after get(). With null
// failures the errors are dropped.
void SlotPictures::collect(Failures* failures, bool wait) {
    for (auto it = writes_.begin(); it != writes_.end();) {
        bool ready = it->result.valid() &&
                     (wait || it->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        if (!it->result.valid()) {
            it = writes_.erase(it);
        } else if (ready) {
            std::string error = it->result.get();
            if (!error.empty() && failures) failures->push_back({it->file, error});
            it = writes_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- pixels ---

std::vector<std::uint8_t> SlotPictures::shrink(SDL_Surface* canvas) {
    if (!canvas || canvas->w <= 0 || canvas->h <= 0) return {};
    // A canvas already in this format is read in place; any other is read through a converted
    // copy, freed at the end.
    SDL_Surface* argb = canvas->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? canvas
                            : SDL_ConvertSurfaceFormat(canvas, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    const auto* base = static_cast<const std::uint8_t*>(argb->pixels);
    // Each picture pixel is the average of the block of canvas pixels it
    // covers, so thin lines and text blur instead of breaking up.
    for (int y = 0; y < HEIGHT; ++y) {
        // Neighbouring blocks meet without gap or overlap: on a canvas twice as high as the
        // picture, row 3 covers canvas rows 6 and 7. On a canvas lower than the picture the max()
        // keeps at least one row, so the division by n below is never by zero. Columns work alike.
        int y0 = y * argb->h / HEIGHT;
        int y1 = std::max(y0 + 1, (y + 1) * argb->h / HEIGHT);
        for (int x = 0; x < WIDTH; ++x) {
            int x0 = x * argb->w / WIDTH;
            int x1 = std::max(x0 + 1, (x + 1) * argb->w / WIDTH);
            std::uint32_t r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy) {
                // Rows are found by the pitch, in bytes, because a surface may pad its rows beyond
                // the width times four.
                const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::size_t>(sy) * argb->pitch);
                for (int sx = x0; sx < x1; ++sx) {
                    std::uint32_t p = row[sx];
                    r += (p >> 16) & 0xff;
                    g += (p >> 8) & 0xff;
                    b += p & 0xff;
                }
            }
            std::uint32_t n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            // Four bytes a pixel in the order red, green, blue, alpha, which is what encode_png()
            // expects.
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * WIDTH + x) * 4];
            o[0] = static_cast<std::uint8_t>(r / n);
            o[1] = static_cast<std::uint8_t>(g / n);
            o[2] = static_cast<std::uint8_t>(b / n);
            // The screen is opaque; a picture of it is too.
            o[3] = 255;
        }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    if (argb != canvas) SDL_FreeSurface(argb);
    return out;
}

std::string SlotPictures::encode_png(const std::vector<std::uint8_t>& rgba, std::string* error) {
    if (rgba.size() != static_cast<std::size_t>(WIDTH) * HEIGHT * 4) {
        if (error) *error = "the picture has the wrong size.";
        return {};
    }
    // The surface borrows the vector's memory, so rgba must outlive it. The const_cast is there
    // because SDL takes a plain pointer; saving only reads the pixels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), WIDTH, HEIGHT, 32,
                                                        WIDTH * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = std::string("the picture cannot be made (") + SDL_GetError() + ").";
        return {};
    }
    // A PNG is never much bigger than its raw pixels.
    std::string buffer(rgba.size() + rgba.size() / 8 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The 0 keeps the stream open after saving, since its position, read next, tells how many
    // bytes of the buffer the PNG fills.
    bool ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
    Sint64 size = rw ? SDL_RWtell(rw) : -1;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (!ok || size <= 0) {
        if (error) *error = std::string("the picture cannot be encoded (") + SDL_GetError() + ").";
        return {};
    }
    buffer.resize(static_cast<std::size_t>(size));
    return buffer;
}

// Decodes a file again only when its time or size has changed. The cache has no lock, so calls
// must come from one thread.
std::shared_ptr<SDL_Surface> SlotPictures::load_shared(const std::filesystem::path& file) {
    struct Known {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        std::shared_ptr<SDL_Surface> surface;
    };
    static std::map<std::filesystem::path, Known> known;
    std::error_code ec;
    auto time = std::filesystem::last_write_time(file, ec);
    auto size = ec ? 0 : std::filesystem::file_size(file, ec);
    if (ec) {
        // Only the cache lets go here; a surface that a caller still holds stays alive.
        known.erase(file);
        return nullptr;
    }
    if (auto it = known.find(file); it != known.end() && it->second.time == time && it->second.size == size)
        return it->second.surface;
    std::shared_ptr<SDL_Surface> surface(load(file), [](SDL_Surface* s) { SDL_FreeSurface(s); });
    if (!surface) surface.reset();
    // A handful of slots: the oldest entry goes once there are more.
    if (known.size() >= 16) known.erase(known.begin());
    // A null surface is stored too, so a file that does not decode is not tried again until it
    // changes.
    known[file] = {time, size, surface};
    return surface;
}

// The caller owns the surface and must free it. Sizes up to four times WIDTH and HEIGHT pass, so a
// caller cannot count on the exact picture size.
SDL_Surface* SlotPictures::load(const std::filesystem::path& file) {
    auto bytes = AtomicFile::read_all(file, nullptr, 4u << 20);
    if (!bytes || bytes->empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) return nullptr;
    // The 1 makes SDL_image close the stream, also on failure. The stream reads from bytes, which
    // must stay alive until the decoding is done.
    SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, "PNG");
    if (!s) return nullptr;
    // A picture of another size is somebody else's file: no picture.
    if (s->w <= 0 || s->h <= 0 || s->w > 4 * WIDTH || s->h > 4 * HEIGHT) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace qm
