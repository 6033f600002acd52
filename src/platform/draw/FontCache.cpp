#include "platform/draw/FontCache.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/draw/PictureCache.h"
#include "platform/files/Portable.h"
#include "platform/files/Resources.h"

namespace qm {

namespace {

constexpr std::size_t MAX_RUNS = 4096;

// Open fonts for the whole program. Deliberately never closed: closing after
// SDL_ttf has shut down crashes, and the system takes them back at exit.
std::map<std::string, TTF_Font*>& open_fonts() {
    static auto* fonts = new std::map<std::string, TTF_Font*>();
    return *fonts;
}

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
    auto& k = known[{static_cast<int>(style) * 2 + (g_reading_face ? 1 : 0), pixel_size}];
    if (k.font && k.folders[0].native() == first.native() && k.folders[1].native() == second.native())
        return k.font;
    k = {{first, second}, nullptr};
    std::filesystem::path file = PictureCache::file_of(file_name(style));
    std::string key = path_to_utf8(file) + "#" + std::to_string(pixel_size);
    auto& fonts = open_fonts();
    if (auto it = fonts.find(key); it != fonts.end()) return k.font = it->second;
    TTF_Font* f = TTF_OpenFont(path_to_utf8(file).c_str(), pixel_size);
    if (!f) {
        static std::vector<std::string> told;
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
    fonts[key] = f;
    k.font = f;
    return f;
}

TTF_Font* FontCache::get(int pixel_size, FontStyle style) { return font(pixel_size, style); }

// The reading face lacks a few signs the game uses (the peso sign, the
// box's triangle): a text holding one is set in the usual face instead.
TTF_Font* FontCache::font_covering(int pixel_size, FontStyle style, std::string_view text) {
    TTF_Font* f = font(pixel_size, style);
    if (!f || !g_reading_face || (style != FontStyle::Regular && style != FontStyle::Oblique)) return f;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        Uint32 code = c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        if (!TTF_GlyphIsProvided32(f, code)) {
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
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

double FontCache::line_height(int pixel_size, FontStyle style) {
    TTF_Font* f = font(pixel_size, style);
    if (!f) return std::max(1, pixel_size);
    return TTF_FontLineSkip(f);
}

FontCache::Run FontCache::run(SDL_Renderer* renderer, const std::string& text, int pixel_size, FontStyle style,
                              SDL_Color color) {
    if (!renderer || text.empty()) return {};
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
    ++clock_;
    if (auto it = runs_.find(key); it != runs_.end()) {
        it->second.last_use = clock_;
        return it->second.run;
    }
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
    if (runs_.size() >= MAX_RUNS) evict_oldest();
    runs_[key] = {made, clock_};
    return made;
}

void FontCache::evict_oldest() {
    // Drop the older half; text that is still on screen is drawn again next
    // frame and comes straight back.
    std::vector<std::uint64_t> uses;
    uses.reserve(runs_.size());
    for (auto& [k, e] : runs_) uses.push_back(e.last_use);
    auto mid = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), mid, uses.end());
    std::uint64_t cutoff = *mid;
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (it->second.last_use <= cutoff) {
            if (it->second.run.texture) SDL_DestroyTexture(it->second.run.texture);
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
}

void FontCache::clear_runs() {
    for (auto& [k, e] : runs_)
        if (e.run.texture) SDL_DestroyTexture(e.run.texture);
    runs_.clear();
}

}  // namespace qm
