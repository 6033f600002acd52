/*
 * Opens fonts through SDL_ttf, measures text with them and turns lines of text into cached
 * textures. The open fonts are static and shared by the whole program, while the runs belong to
 * one FontCache. begin_frame() notes the clock, and run() then returns a kept texture or renders a
 * new one while the frame's time lasts. The same clock tells evict_oldest() and release_unused()
 * which runs the current frame has used.
 */
#include "platform/draw/FontCache.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "platform/files/Portable.h"
#include "platform/files/Resources.h"

namespace qm {

namespace {

// Runs kept at most, by count and by bytes of pixels: a line of dialogue
// is a few hundred kilobytes, and a night reads thousands of them.
constexpr std::size_t MAX_RUNS = 4096;
constexpr std::size_t MAX_RUN_BYTES = 24u << 20;

// Open fonts for the whole program. Deliberately never closed: closing after
// SDL_ttf has shut down crashes, and the system takes them back at exit.
std::map<std::string, TTF_Font*>& open_fonts() {
    static auto* fonts = new std::map<std::string, TTF_Font*>();
    return *fonts;
}

// While SDL_ttf is not running, each call tries to start it again, but the message is given only
// once.
bool ttf_ready() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool told = false;
    if (!told) {
        told = true;
        PictureCache::report(std::string("Text cannot be drawn: SDL_ttf failed to start (") + TTF_GetError() +
                             "). Check that libsdl2-ttf is installed.");
    }
    return false;
}

bool g_reading_face = false;

}  // namespace

FontCache::FontCache() { ttf_ready(); }

FontCache::~FontCache() { clear_runs(); }

void FontCache::set_reading_face(bool on) { g_reading_face = on; }

bool FontCache::reading_face() { return g_reading_face; }

const char* FontCache::file_name(FontStyle style) {
    switch (style) {
        case FontStyle::Bold: return "fonts/bold.ttf";
        case FontStyle::Serif: return "fonts/serif.ttf";
        case FontStyle::Oblique: return g_reading_face ? "fonts/reading-italic.otf" : "fonts/oblique.ttf";
        case FontStyle::Hand: return "fonts/hand.ttf";
        case FontStyle::Regular: break;
    }
    return g_reading_face ? "fonts/reading.otf" : "fonts/regular.ttf";
}

// Looks in three steps: the table by style and size, then the open fonts by file and size, then
// the disk. The result is null when SDL_ttf or the file fails, so callers must check it.
TTF_Font* FontCache::font(int pixel_size, FontStyle style) {
    if (!ttf_ready()) return nullptr;
    pixel_size = std::clamp(pixel_size, 1, 512);
    // Text is measured word by word: the font of a size and style is found
    // again without asking the file system, as long as the resource folders
    // are the ones it was found in.
    struct Known {
        std::filesystem::path folders[2];
        TTF_Font* font = nullptr;
    };
    static std::map<std::pair<int, int>, Known> known;
    const std::filesystem::path& first = PictureCache::resource_dir();
    const std::filesystem::path& second = Resources::fallback_dir();
    // The reading face has its own entry, so switching it on and off does not overwrite the other
    // one. Oblique is 3, which gives 6 for the usual face and 7 for the reading face.
    auto& k = known[{static_cast<int>(style) * 2 + (g_reading_face ? 1 : 0), pixel_size}];
    if (k.font && k.folders[0].native() == first.native() && k.folders[1].native() == second.native())
        return k.font;
    // The folders are copied, because the references above follow any later change of folder and a
    // comparison with them would then always match.
    k = {{first, second}, nullptr};
    std::filesystem::path file = PictureCache::file_of(file_name(style));
    std::string key = path_to_utf8(file) + "#" + std::to_string(pixel_size);
    auto& fonts = open_fonts();
    if (auto it = fonts.find(key); it != fonts.end()) return k.font = it->second;
    TTF_Font* f = TTF_OpenFont(path_to_utf8(file).c_str(), pixel_size);
    if (!f) {
        static std::vector<std::string> told;
        // Told once per file, not once per size, since a missing font is asked for in many sizes.
        if (std::find(told.begin(), told.end(), path_to_utf8(file)) == told.end()) {
            told.push_back(path_to_utf8(file));
            PictureCache::report("Font " + path_to_utf8(file) + " could not be opened (" + TTF_GetError() +
                                 "). Build the qm_data target, which copies the DejaVu fonts into data/fonts, "
                                 "or point PictureCache::set_resource_dir at the data folder. Text in this font "
                                 "is not drawn.");
        }
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    // A failure is stored as null too. Later calls find the key above and return null without
    // trying the disk again for that file and size.
    fonts[key] = f;
    k.font = f;
    return f;
}

TTF_Font* FontCache::get(int pixel_size, FontStyle style) { return font(pixel_size, style); }

// The reading face lacks a few signs the game uses (the peso sign, the
// box's triangle): a text holding one is set in the usual face instead.
TTF_Font* FontCache::font_covering(int pixel_size, FontStyle style, std::string_view text) {
    TTF_Font* f = font(pixel_size, style);
    // Only the regular and oblique styles change with the reading face, so the others have nothing
    // to fall back to.
    if (!f || !g_reading_face || (style != FontStyle::Regular && style != FontStyle::Oblique)) return f;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // ASCII is taken as present in the face and is not looked up.
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow and how many of its own bits count. The peso
        // sign is E2 82 B1: two follow, the mask 0x0F leaves 2, and adding six bits twice gives
        // 0x20B1. The length test in the loop stops at a character cut off by the end of the text.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        Uint32 code = c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        if (!TTF_GlyphIsProvided32(f, code)) {
            // font() picks its file by this flag, so it is turned off for one call. It was on when
            // this point was reached, so setting it back to true restores it.
            g_reading_face = false;
            TTF_Font* usual = font(pixel_size, style);
            g_reading_face = true;
            return usual;
        }
    }
    return f;
}

double FontCache::text_width(std::string_view text, int pixel_size, FontStyle style) {
    if (text.empty()) return 0;
    TTF_Font* f = font_covering(pixel_size, style, text);
    if (!f) return 0;
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

double FontCache::line_height(int pixel_size, FontStyle style) {
    TTF_Font* f = font(pixel_size, style);
    // Without a font, lines still get a height of at least 1, so a layout does not collapse.
    if (!f) return std::max(1, pixel_size);
    return TTF_FontLineSkip(f);
}

FontCache::Run FontCache::run(SDL_Renderer* renderer, const std::string& text, int pixel_size, FontStyle style,
                              SDL_Color color) {
    if (!renderer || text.empty()) return {};
    // The key holds everything that changes the pixels. Alpha is left out because text is rendered
    // at alpha 255, and the text comes last so that a '|' inside it cannot be taken for a
    // separator.
    std::string key;
    key.reserve(text.size() + 24);
    key += std::to_string(reinterpret_cast<std::uintptr_t>(renderer));
    key += '|';
    key += std::to_string(static_cast<int>(style));
    key += g_reading_face ? "r|" : "|";
    key += std::to_string(pixel_size);
    key += '|';
    key += std::to_string((color.r << 16) | (color.g << 8) | color.b);
    key += '|';
    key += text;
    // The clock counts requests, not frames: a run whose last_use is above frame_start_ was asked
    // for in this frame.
    ++clock_;
    if (auto it = runs_.find(key); it != runs_.end()) {
        it->second.last_use = clock_;
        return it->second.run;
    }
    // Past the frame's time for new text, the rest waits for the next frame.
    if (budget_ticks_ > 0 && spent_ticks_ >= budget_ticks_) {
        // Kept runs were already returned above, so only new text waits. The time is checked
        // before rendering, so the last run made may go past the budget.
        deferred_ = true;
        return {};
    }
    Uint64 started = SDL_GetPerformanceCounter();
    Run made;
    if (TTF_Font* f = font_covering(pixel_size, style, text)) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{color.r, color.g, color.b, 255})) {
            made.texture = SDL_CreateTextureFromSurface(renderer, s);
            if (made.texture) {
                SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
                made.width = s->w;
                made.height = s->h;
            }
            SDL_FreeSurface(s);
        }
    }
    spent_ticks_ += SDL_GetPerformanceCounter() - started;
    std::size_t bytes = static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
    // Room is made before the new run is stored. A failed render is stored as well, as an empty
    // run of 0 bytes, and is not tried again while it is kept.
    if (runs_.size() >= MAX_RUNS || bytes_ + bytes > MAX_RUN_BYTES) evict_oldest(bytes);
    runs_[key] = {made, bytes, clock_};
    bytes_ += bytes;
    return made;
}

void FontCache::evict_oldest(std::size_t incoming) {
    // The least recently drawn go until a quarter of the room is free, never
    // one the frame being made has drawn; text that is still on screen is
    // drawn again next frame and comes straight back.
    std::vector<std::pair<std::uint64_t, const std::string*>> order;
    order.reserve(runs_.size());
    for (auto& [k, e] : runs_)
        if (e.last_use <= frame_start_) order.emplace_back(e.last_use, &k);
    std::sort(order.begin(), order.end());
    std::vector<std::string> gone;
    std::size_t count = runs_.size(), bytes = bytes_;
    for (const auto& [use, key] : order) {
        // Stops once fewer than 3072 runs remain and the bytes with the new run are at most 18
        // MiB. If the current frame has used nearly everything, the list ends sooner and the cache
        // may go over its limits.
        if (count < MAX_RUNS * 3 / 4 && bytes + incoming <= MAX_RUN_BYTES * 3 / 4) break;
        gone.push_back(*key);
        --count;
        bytes -= runs_[*key].bytes;
    }
    for (const auto& key : gone) {
        auto it = runs_.find(key);
        if (it->second.run.texture) Renderer::destroy_texture(it->second.run.texture);
        bytes_ -= it->second.bytes;
        runs_.erase(it);
    }
}

// Call it after a frame is drawn and before the next begin_frame(). Right after begin_frame() no
// run is newer than frame_start_, so all of them would go.
void FontCache::release_unused() {
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (it->second.last_use <= frame_start_) {
            if (it->second.run.texture) Renderer::destroy_texture(it->second.run.texture);
            bytes_ -= it->second.bytes;
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
}

void FontCache::begin_frame(double budget_ms) {
    frame_start_ = clock_;
    spent_ticks_ = 0;
    deferred_ = false;
    // With a counter of 10 MHz, 4 ms become 40000 ticks. Zero means no limit.
    budget_ticks_ = budget_ms > 0 ? static_cast<Uint64>(budget_ms / 1000.0 * static_cast<double>(SDL_GetPerformanceFrequency())) : 0;
}

int FontCache::scaled_size(int pixel_size, double scale) {
    if (scale == 1) return pixel_size;
    // Size 18 at scale 1.25 is 22.5 and becomes 23. The result is at least 1, however small the
    // scale.
    return std::max(1, static_cast<int>(std::lround(pixel_size * scale)));
}

// Runs are handed out as copies with the same texture pointer, so none may be drawn after this.
void FontCache::clear_runs() {
    for (auto& [k, e] : runs_)
        if (e.run.texture) Renderer::destroy_texture(e.run.texture);
    runs_.clear();
    bytes_ = 0;
}

}  // namespace qm
