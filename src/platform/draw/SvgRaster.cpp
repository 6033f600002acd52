#include "platform/draw/SvgRaster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace qm {

namespace {

// Below this many pixels the threads cost more than they save.
constexpr long BANDED_FROM_PIXELS = 400L * 400L;
constexpr int MIN_BAND_ROWS = 48;
constexpr unsigned MAX_BANDS = 8;

SDL_Surface* to_rgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// A plain number (or "Npx"); false for anything else.
bool plain_number(const std::string& text, double* out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return false;
    std::string rest(end);
    rest.erase(std::remove_if(rest.begin(), rest.end(), [](unsigned char c) { return std::isspace(c); }), rest.end());
    if (!(rest.empty() || rest == "px")) return false;
    *out = v;
    return true;
}

// The root element of a picture that can be cut into bands: its width and
// height in pixels equal its view box, which starts at 0 0, and it has no
// gradient in user space. Others (a scaled view box, percentages, no size)
// are rasterised whole.
struct Root {
    std::size_t open = 0, close = 0;  // the tag, from "<svg" to before '>'
    double width = 0, height = 0;
};

bool bandable_root(const std::string& svg, Root* root) {
    // Gradients in user space come out shifted in a band: whole it is.
    if (svg.find("userSpaceOnUse") != std::string::npos) return false;
    std::size_t open = svg.find("<svg");
    if (open == std::string::npos) return false;
    std::size_t close = svg.find('>', open);
    if (close == std::string::npos) return false;
    std::string tag = svg.substr(open, close - open);
    std::size_t a, b;
    std::string w, h, box;
    if (!find_svg_attribute(tag, "width", &a, &b, &w) || !find_svg_attribute(tag, "height", &a, &b, &h)) return false;
    if (find_svg_attribute(tag, "preserveAspectRatio", &a, &b, &box)) return false;
    double dw = 0, dh = 0;
    if (!plain_number(w, &dw) || !plain_number(h, &dh) || !(dw > 0) || !(dh > 0)) return false;
    if (find_svg_attribute(tag, "viewBox", &a, &b, &box)) {
        std::replace(box.begin(), box.end(), ',', ' ');
        double v[4] = {0, 0, 0, 0};
        char* p = box.data();
        for (double& x : v) {
            char* e = nullptr;
            x = std::strtod(p, &e);
            if (e == p) return false;
            p = e;
        }
        if (v[0] != 0 || v[1] != 0 || v[2] != dw || v[3] != dh) return false;
    }
    root->open = open;
    root->close = close;
    root->width = dw;
    root->height = dh;
    return true;
}

// The SVG with its root showing only the rows from `top` down `rows`, in
// the picture's own units.
std::string band_of(const std::string& svg, const Root& root, double top, double rows) {
    std::string tag = svg.substr(root.open, root.close - root.open);
    for (const char* name : {"width", "height", "viewBox"}) {
        std::size_t a, b;
        std::string v;
        if (find_svg_attribute(tag, name, &a, &b, &v)) tag.erase(a, b - a);
    }
    char extra[160];
    std::snprintf(extra, sizeof extra, " width=\"%.9g\" height=\"%.9g\" viewBox=\"0 %.9g %.9g %.9g\"", root.width, rows,
                  top, root.width, rows);
    bool self_closing = !tag.empty() && tag.back() == '/';
    if (self_closing) tag.pop_back();
    tag += extra;
    if (self_closing) tag += '/';
    return svg.substr(0, root.open) + tag + svg.substr(root.close);
}

}  // namespace

// Where attribute `name` of the tag starts (at its name) and ends (after its
// closing quote), or false.
bool find_svg_attribute(const std::string& tag, const std::string& name, std::size_t* from, std::size_t* to,
                    std::string* value) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string::npos) {
        bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t eq = at + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (starts && eq < tag.size() && tag[eq] == '=') {
            std::size_t q = eq + 1;
            while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
            if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
                std::size_t end = tag.find(tag[q], q + 1);
                if (end == std::string::npos) return false;
                *from = at;
                *to = end + 1;
                *value = tag.substr(q + 1, end - q - 1);
                return true;
            }
        }
        at += name.size();
    }
    return false;
}

SDL_Surface* rasterise_svg_whole(std::string_view svg, int width, int height) {
    // SDL_image 2.6 never frees the image it parsed when the document has
    // no size (16 bytes each time, which the leak checker reports): what
    // holds no <svg> element at all is refused before it gets there. An
    // <svg> with neither size nor shapes still meets it; only a newer
    // SDL_image mends that.
    if (svg.find("<svg") == std::string_view::npos) {
        SDL_SetError("Couldn't parse SVG image: the data holds no <svg> element");
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, std::max(0, width), std::max(0, height));
    SDL_RWclose(rw);
    return to_rgba(s);
}

SDL_Surface* rasterise_svg(std::string_view bytes, int width, int height) {
    std::string svg(bytes);
    Root root;
    if (!bandable_root(svg, &root)) return rasterise_svg_whole(bytes, width, height);
    // The size the rasteriser itself would pick, keeping the aspect ratio.
    double scale = 1;
    if (width > 0 && height > 0)
        scale = std::min(width / root.width, height / root.height);
    else if (width > 0)
        scale = width / root.width;
    else if (height > 0)
        scale = height / root.height;
    int out_w = static_cast<int>(std::ceil(root.width * scale));
    int out_h = static_cast<int>(std::ceil(root.height * scale));
    // The cut depends on the picture alone, never on the machine's cores,
    // so every machine draws the very same pixels; on fewer cores the bands
    // simply take turns.
    unsigned bands = std::min(MAX_BANDS, static_cast<unsigned>(std::max(1, out_h / MIN_BAND_ROWS)));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has one thread: the bands would only take turns.
    bands = 1;
#endif
    if (static_cast<long>(out_w) * out_h < BANDED_FROM_PIXELS || bands < 2 || !(scale > 0))
        return rasterise_svg_whole(bytes, width, height);

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, out_w, out_h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    std::vector<int> first_row(bands + 1);
    for (unsigned i = 0; i <= bands; ++i) first_row[i] = static_cast<int>(static_cast<long>(out_h) * i / bands);
    std::vector<char> ok(bands, 0);
    auto draw_band = [&](unsigned i) {
        int r0 = first_row[i], rows = first_row[i + 1] - r0;
        std::string band = band_of(svg, root, r0 / scale, rows / scale);
        SDL_Surface* s = rasterise_svg_whole(band, out_w, rows);
        if (!s) return;
        if (s->w >= out_w && s->h >= rows - 1) {
            int copy = std::min(rows, s->h);
            for (int y = 0; y < copy; ++y)
                std::memcpy(static_cast<char*>(out->pixels) + static_cast<std::ptrdiff_t>(r0 + y) * out->pitch,
                            static_cast<const char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                            static_cast<std::size_t>(out_w) * 4);
            // A band one row short by rounding repeats its last row.
            for (int y = copy; y < rows; ++y)
                std::memcpy(static_cast<char*>(out->pixels) + static_cast<std::ptrdiff_t>(r0 + y) * out->pitch,
                            static_cast<const char*>(out->pixels) + static_cast<std::ptrdiff_t>(r0 + copy - 1) * out->pitch,
                            static_cast<std::size_t>(out_w) * 4);
            ok[i] = 1;
        }
        SDL_FreeSurface(s);
    };
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < bands; ++i) {
        try {
            workers.emplace_back(draw_band, i);
        } catch (const std::system_error&) {
            draw_band(i);  // no thread to be had: this one draws the band
        }
    }
    draw_band(0);
    for (auto& t : workers) t.join();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) {
        // Something went wrong in a band: the whole picture in one piece.
        SDL_FreeSurface(out);
        return rasterise_svg_whole(bytes, width, height);
    }
    return out;
}

}  // namespace qm
