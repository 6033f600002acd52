#pragma once
// The game's fonts and the textures of text drawn with them. Fonts come from
// the resource folder (fonts/regular.ttf, bold.ttf, serif.ttf, oblique.ttf, hand.ttf)
// and are opened once per pixel size for the whole program, so text can be
// measured anywhere, also without a window. Each line of text that is drawn is
// rendered once as white glyphs and kept; drawing tints it with its colour, so
// a label that does not change costs no rendering per frame. A missing font
// is reported once and its text is simply not drawn.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qm {

// Hand is the ledger's handwriting: Latin letters and figures only, no peso sign.
enum class FontStyle { Regular, Bold, Serif, Oblique, Hand };

class FontCache {
public:
    // A texture of one line of text in white, and its size in pixels.
    struct Run {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font of that pixel size and style, or null when its file is missing.
    TTF_Font* get(int pixel_size, FontStyle style = FontStyle::Regular);

    // The cached texture of `text` (one line, UTF-8). Empty text, a missing
    // font or a null renderer give an empty run.
    // Runs are rendered in their own colour: drawing them then needs no colour
    // modulation, which keeps the software renderer on its fast blitter.
    Run run(SDL_Renderer* renderer, const std::string& text, int pixel_size, FontStyle style,
            SDL_Color color = SDL_Color{255, 255, 255, 255});
    std::size_t run_count() const { return runs_.size(); }
    std::size_t run_bytes() const { return bytes_; }
    void clear_runs();
    // A frame starts: the runs it draws stay at least until the next one.
    // With a budget, new runs are made for that many milliseconds at most;
    // the rest come back empty, and deferred() says the frame is unfinished.
    void begin_frame(double budget_ms = 0);
    bool deferred() const { return deferred_; }
    // Lets go of every run the last frame did not draw (after a screen change).
    void release_unused();
    // The pixel size text of `pixel_size` on the canvas is drawn at on an
    // output of that scale.
    static int scaled_size(int pixel_size, double scale);

    // --- measuring, shared by every cache and usable without a renderer ---
    static TTF_Font* font(int pixel_size, FontStyle style);
    // Width in pixels of one line of text; 0 when the font is missing.
    static double text_width(std::string_view text, int pixel_size, FontStyle style);
    // Distance from one line to the next.
    static double line_height(int pixel_size, FontStyle style);
    static const char* file_name(FontStyle style);
    // The player's reading face (fonts/reading.otf and its italic) in place
    // of the regular and oblique faces, everywhere text is set in them.
    // Text drawn before the switch is laid out again by its controls
    // (TextControl::fonts_changed).
    static void set_reading_face(bool on);
    static bool reading_face();
    // The font for `text`: the reading face's regular font falls back to
    // the usual one for a text with a character it lacks.
    static TTF_Font* font_covering(int pixel_size, FontStyle style, std::string_view text);

private:
    struct Entry {
        Run run;
        std::size_t bytes = 0;
        std::uint64_t last_use = 0;
    };
    void evict_oldest(std::size_t incoming);

    std::unordered_map<std::string, Entry> runs_;
    std::uint64_t clock_ = 0;
    std::uint64_t frame_start_ = 0;
    std::size_t bytes_ = 0;
    Uint64 budget_ticks_ = 0, spent_ticks_ = 0;
    bool deferred_ = false;
};

}  // namespace qm
