#pragma once
// Lays styled text out in lines: paragraphs of spans (each span one colour,
// size and font) are broken into lines at spaces to fit a width, words longer
// than the width are broken between letters, and each line keeps the
// alignment of its paragraph. The result is a list of pieces (same-style text
// on one line) with positions and character numbers, which draws itself with
// cached text textures and can stop after any number of characters for the
// typewriter. Layout depends only on the text, the styles, the width and the
// fonts, so it comes out the same every time.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/FontCache.h"
#include "platform/base/Math.h"
#include "platform/draw/Theme.h"

namespace qm {

class Renderer;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
    int font_size = theme::font_size;
    FontStyle font = FontStyle::Regular;
    Color color = theme::text;
    bool operator==(const TextStyle&) const = default;
};

// One run of text in one style; it never holds a line break.
struct TextSpan {
    std::string text;
    TextStyle style;
};

struct TextParagraph {
    HAlign align = HAlign::Left;
    std::vector<TextSpan> spans;
};

struct TextDrawOptions {
    Color modulate = Color::white();
    int visible_characters = -1;  // -1: all
    Color shadow{0, 0, 0, 0};     // drawn under the text when not transparent
    Vec2 shadow_offset{2, 2};
    Vec2 scale{1, 1};
    // Only lines that overlap this band (in layout coordinates) are drawn.
    double cull_top = -std::numeric_limits<double>::infinity();
    double cull_bottom = std::numeric_limits<double>::infinity();
};

class TextLayout {
public:
    struct Piece {
        std::string text;
        TextStyle style;
        double x = 0;  // from the start of its line
        double width = 0;
        int line = 0;
        int first_char = 0;  // number of characters before this piece
        int char_count = 0;
    };
    struct Line {
        double y = 0;
        double height = 0;
        double ascent = 0;
        double width = 0;  // without trailing spaces
        HAlign align = HAlign::Left;
    };

    TextLayout() = default;
    // wrap_width <= 0 lays every paragraph out on one line. `base` gives the
    // height of empty lines.
    TextLayout(const std::vector<TextParagraph>& paragraphs, double wrap_width, const TextStyle& base,
               double line_spacing = 0);

    Vec2 size() const { return {width_, height_}; }
    int line_count() const { return static_cast<int>(lines_.size()); }
    int character_count() const { return characters_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    const std::vector<Line>& lines() const { return lines_; }
    // Where a line starts within a box of `box_width` (its alignment).
    double line_offset(int line, double box_width) const;

    // Draws with the top-left corner of the box at `origin` (canvas units).
    void draw(Renderer& renderer, Vec2 origin, double box_width, const TextDrawOptions& options) const;

    // --- UTF-8 helpers: characters are code points ---
    static std::size_t utf8_next(std::string_view s, std::size_t at);
    static int utf8_length(std::string_view s);
    // Splits plain text at line breaks into paragraphs of one style.
    static std::vector<TextParagraph> plain(const std::string& text, const TextStyle& style,
                                            HAlign align = HAlign::Left);

private:
    double prefix_width(const Piece& piece, int chars, int pixel_size) const;

    std::vector<Piece> pieces_;
    std::vector<Line> lines_;
    double width_ = 0, height_ = 0;
    int characters_ = 0;
};

}  // namespace qm
