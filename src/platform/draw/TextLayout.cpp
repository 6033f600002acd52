/*
 * Turns paragraphs of styled spans into positioned pieces of text and draws them. The TextLayout
 * constructor runs one LineBuilder per paragraph, which cuts the spans into tokens, breaks the
 * lines and appends to lists shared by all paragraphs. The constructor then measures the finished
 * pieces, sets their x, and gives the lines their heights, baselines and y. draw relies on those
 * results and on the pieces being in reading order.
 */
#include "platform/draw/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Renderer.h"

namespace qm {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

// Without a font the baseline is guessed at 0.8 of the size, so a size of 24 gives 19.2.
double ascent_of(const TextStyle& s) {
    TTF_Font* f = FontCache::font(s.font_size, s.font);
    return f ? TTF_FontAscent(f) : s.font_size * 0.8;
}

// A stretch of one span's text: a run of spaces or of other characters.
struct Token {
    std::size_t span = 0;
    std::size_t begin = 0, end = 0;
    bool space = false;
    double width = 0;
};

// Breaks one paragraph into lines. It writes straight into the caller's lists, so line and
// character numbers run on from the paragraph before.
class LineBuilder {
public:
    LineBuilder(const TextParagraph& p, double wrap, std::vector<TextLayout::Piece>& pieces, int& chars,
                std::vector<HAlign>& line_aligns)
        : p_(p), wrap_(wrap), pieces_(pieces), chars_(chars), aligns_(line_aligns) {
        // Opens a line at once, so a paragraph without text still takes up one line.
        new_line();
    }

    void run() {
        std::vector<Token> tokens;
        for (std::size_t si = 0; si < p_.spans.size(); ++si) {
            const std::string& t = p_.spans[si].text;
            std::size_t i = 0;
            while (i < t.size()) {
                bool sp = is_space(t[i]);
                std::size_t j = i;
                while (j < t.size() && is_space(t[j]) == sp) j = TextLayout::utf8_next(t, j);
                const auto& st = p_.spans[si].style;
                tokens.push_back({si, i, j, sp, FontCache::text_width(std::string_view(t).substr(i, j - i), st.font_size, st.font)});
                i = j;
            }
        }
        std::size_t k = 0;
        while (k < tokens.size()) {
            if (tokens[k].space) {
                // Spaces stay on the current line even past the wrap width, so the word that
                // breaks after them starts at the left edge.
                place(tokens[k].span, tokens[k].begin, tokens[k].end, tokens[k].width);
                ++k;
                continue;
            }
            // A word may run across several spans ("[b]bo[/b]ld").
            std::size_t end = k;
            double w = 0;
            while (end < tokens.size() && !tokens[end].space) w += tokens[end++].width;
            // With a wrap of 100, 70 used and a word of 40, the sum of 110 starts a new line.
            // Leading spaces alone do not count, as breaking after them would leave a blank line.
            if (wrap_ > 0 && has_word_ && x_ + w > wrap_) new_line();
            // Checked again because x_ may now be 0: this holds when the word is wider than a
            // whole line, or than what leading spaces leave of it.
            if (wrap_ > 0 && x_ + w > wrap_) {
                for (std::size_t t = k; t < end; ++t) place_by_letters(tokens[t]);
            } else {
                for (std::size_t t = k; t < end; ++t) place(tokens[t].span, tokens[t].begin, tokens[t].end, tokens[t].width);
            }
            has_word_ = true;
            k = end;
        }
    }

private:
    void new_line() {
        ++line_;
        aligns_.push_back(p_.align);
        x_ = 0;
        has_word_ = false;
        // Keeps the next text from being joined to a piece on the line before.
        last_ = NONE;
    }

    void place_by_letters(const Token& tok) {
        const auto& span = p_.spans[tok.span];
        std::size_t i = tok.begin;
        while (i < tok.end) {
            std::size_t j = TextLayout::utf8_next(span.text, i);
            double cw = FontCache::text_width(std::string_view(span.text).substr(i, j - i), span.style.font_size,
                                              span.style.font);
            // The test for x_ > 0 lets a letter wider than the wrap width have a line to itself
            // without an empty line before it.
            if (x_ > 0 && x_ + cw > wrap_) new_line();
            place(tok.span, i, j, cw);
            has_word_ = true;
            i = j;
        }
    }

    void place(std::size_t span_index, std::size_t begin, std::size_t end, double width) {
        const auto& span = p_.spans[span_index];
        std::string_view text = std::string_view(span.text).substr(begin, end - begin);
        int n = TextLayout::utf8_length(text);
        // Text that follows directly in the same span grows the last piece, so the words and
        // spaces of one span on one line end up as one piece and one texture.
        if (last_ != NONE && last_span_ == span_index && last_end_ == begin) {
            pieces_[last_].text += text;
            pieces_[last_].char_count += n;
        } else {
            TextLayout::Piece piece;
            piece.text = std::string(text);
            piece.style = span.style;
            piece.x = x_;
            piece.line = line_;
            piece.first_char = chars_;
            piece.char_count = n;
            pieces_.push_back(std::move(piece));
            last_ = pieces_.size() - 1;
            last_span_ = span_index;
        }
        last_end_ = end;
        chars_ += n;
        x_ += width;
    }

    const TextParagraph& p_;
    double wrap_;
    std::vector<TextLayout::Piece>& pieces_;
    int& chars_;
    std::vector<HAlign>& aligns_;
    // One below the next line number, since new_line adds one first: with 3 lines already there it
    // starts at 2. It reads aligns_, so it has to be declared after it.
    int line_ = static_cast<int>(aligns_.size()) - 1;
    double x_ = 0;
    bool has_word_ = false;
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    std::size_t last_ = NONE;
    std::size_t last_span_ = 0, last_end_ = 0;
};

}  // namespace

std::size_t TextLayout::utf8_next(std::string_view s, std::size_t at) {
    if (at >= s.size()) return s.size();
    auto c = static_cast<unsigned char>(s[at]);
    // The high bits of the first byte give the length: 0xC3 is 110 followed by five bits, so 2
    // bytes. A stray continuation byte counts as 1.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A broken sequence counts its first byte as one character.
    for (std::size_t k = 1; k < len; ++k)
        if (at + k >= s.size() || (static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return at + 1;
    return at + len;
}

int TextLayout::utf8_length(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i = utf8_next(s, i)) ++n;
    return n;
}

std::vector<TextParagraph> TextLayout::plain(const std::string& text, const TextStyle& style, HAlign align) {
    std::vector<TextParagraph> out;
    std::size_t start = 0;
    // Runs once more after the last line break, so "a\n" gives two paragraphs, the second without
    // spans, and an empty text gives one.
    while (true) {
        std::size_t nl = text.find('\n', start);
        TextParagraph p;
        p.align = align;
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) p.spans.push_back({std::move(line), style});
        out.push_back(std::move(p));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

TextLayout::TextLayout(const std::vector<TextParagraph>& paragraphs, double wrap_width, const TextStyle& base,
                       double line_spacing) {
    std::vector<HAlign> aligns;
    for (const auto& p : paragraphs) LineBuilder(p, wrap_width, pieces_, characters_, aligns).run();

    lines_.resize(aligns.size());
    for (std::size_t i = 0; i < aligns.size(); ++i) lines_[i].align = aligns[i];
    // Pieces were placed with the widths of their parts; measure each whole
    // piece once so drawn textures sit edge to edge.
    std::vector<double> line_x(lines_.size(), 0.0);
    for (auto& piece : pieces_) {
        piece.width = FontCache::text_width(piece.text, piece.style.font_size, piece.style.font);
        piece.x = line_x[static_cast<std::size_t>(piece.line)];
        line_x[static_cast<std::size_t>(piece.line)] += piece.width;
        Line& line = lines_[static_cast<std::size_t>(piece.line)];
        line.height = std::max(line.height, FontCache::line_height(piece.style.font_size, piece.style.font));
        line.ascent = std::max(line.ascent, ascent_of(piece.style));
        std::string_view t = piece.text;
        std::size_t keep = t.find_last_not_of(" \t");
        // The last piece with visible text decides the line's width; a piece of spaces alone
        // leaves it as it was.
        if (keep != std::string_view::npos) {
            double trimmed = keep + 1 == t.size()
                                 ? piece.width
                                 : FontCache::text_width(t.substr(0, keep + 1), piece.style.font_size, piece.style.font);
            line.width = piece.x + trimmed;
        }
    }
    double y = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        if (line.height <= 0) {
            line.height = FontCache::line_height(base.font_size, base.font);
            line.ascent = ascent_of(base);
        }
        // Spacing goes between lines, not around them: three lines of height 30 with spacing 4
        // start at 0, 34 and 68, and the total is 98.
        if (i > 0) y += line_spacing;
        line.y = y;
        y += line.height;
        width_ = std::max(width_, line.width);
    }
    height_ = y;
}

double TextLayout::line_offset(int line, double box_width) const {
    if (line < 0 || line >= line_count()) return 0;
    const Line& l = lines_[static_cast<std::size_t>(line)];
    double w = box_width > 0 ? box_width : width_;
    switch (l.align) {
        // Rounded down to a whole unit: a line of 50 in a box of 101 starts at 25, not 25.5. A
        // line wider than the box gets a negative offset.
        case HAlign::Center: return std::floor((w - l.width) / 2);
        case HAlign::Right: return w - l.width;
        case HAlign::Left: break;
    }
    return 0;
}

// Measures at the pixel size of the texture, not at the layout size, because the result cuts the
// texture's source rectangle.
double TextLayout::prefix_width(const Piece& piece, int chars, int pixel_size) const {
    std::size_t at = 0;
    for (int i = 0; i < chars && at < piece.text.size(); ++i) at = utf8_next(piece.text, at);
    return FontCache::text_width(std::string_view(piece.text).substr(0, at), pixel_size, piece.style.font);
}

void TextLayout::draw(Renderer& renderer, Vec2 origin, double box_width, const TextDrawOptions& o) const {
    // Text is rendered at the size it shows in the output, so its pixels
    // land one for one; lines and pieces keep their places on the canvas.
    // A run keeps the colour of its style, and the modulation of the moment
    // (a fade, a dimmed button) is applied when drawing, so a fade makes no
    // new runs.
    double scale = renderer.scale();
    Color mod{o.modulate.r, o.modulate.g, o.modulate.b, 1};
    int visible = o.visible_characters;
    for (const auto& piece : pieces_) {
        // first_char grows along the list, so no later piece can be visible either.
        if (visible >= 0 && piece.first_char >= visible) break;
        const Line& line = lines_[static_cast<std::size_t>(piece.line)];
        if (line.y + line.height < o.cull_top || line.y > o.cull_bottom) continue;
        int size = FontCache::scaled_size(piece.style.font_size, scale);
        Color colour = piece.style.color;
        FontCache::Run run = renderer.fonts().run(renderer.sdl(), piece.text, size, piece.style.font,
                                                  SDL_Color{colour.r8(), colour.g8(), colour.b8(), 255});
        if (!run.texture) continue;
        SDL_Rect src{0, 0, run.width, run.height};
        if (visible >= 0 && piece.first_char + piece.char_count > visible) {
            // With 10 characters visible and a piece starting at 7 that holds 5, its first 3 are
            // shown.
            src.w = std::min(run.width, static_cast<int>(std::ceil(prefix_width(piece, visible - piece.first_char, size))));
            if (src.w <= 0) continue;
        }
        double alpha = colour.a * o.modulate.a;
        // Lines up baselines: in a line with an ascent of 30, a piece with an ascent of 20 starts
        // 10 lower.
        double top = line.y + line.ascent - ascent_of(piece.style);
        Vec2 at = origin + Vec2{line_offset(piece.line, box_width) + piece.x, top} * o.scale;
        if (o.shadow.a > 0) {
            Color sh = o.shadow;
            // The shadow is the same text in its own colour, drawn first so the text covers it; it
            // takes the text's alpha too, so both fade together.
            FontCache::Run shade = renderer.fonts().run(renderer.sdl(), piece.text, size, piece.style.font,
                                                        SDL_Color{sh.r8(), sh.g8(), sh.b8(), 255});
            if (shade.texture)
                renderer.draw_texture_at_scale(shade.texture, src, at + o.shadow_offset * o.scale,
                                               {1, 1, 1, sh.a * alpha}, o.scale);
        }
        renderer.draw_texture_at_scale(run.texture, src, at, {mod.r, mod.g, mod.b, alpha}, o.scale);
    }
}

}  // namespace qm
