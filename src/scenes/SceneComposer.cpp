#include "scenes/SceneComposer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <unordered_map>

#include "services/Globals.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Label.h"
#include "platform/draw/CanvasItem.h"
#include "platform/draw/FlatGroup.h"
#include "platform/draw/Sprite.h"
#include "platform/files/Resources.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

constexpr double CANVAS_W = 1920;
constexpr double CANVAS_H = 1080;
// Full-canvas parts are rasterised at this fraction of their size.
constexpr double BACKDROP_RASTER = 2.0 / 3.0;
// Rain falls one tile height in this long.
constexpr double RAIN_PERIOD = 0.45;
constexpr double RAIN_STEPS = 9;
// Caption and label text sizes a picture can hold: smaller cannot be read,
// larger does not fit on the canvas.
constexpr int MIN_TEXT_SIZE = 12;
constexpr int MAX_TEXT_SIZE = 200;

// Splits a line into words; a word in double quotes may hold blanks.
std::vector<std::string> words_of(const std::string& line, bool* unclosed) {
    std::vector<std::string> out;
    *unclosed = false;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                *unclosed = true;
                out.push_back(line.substr(i + 1));
                break;
            }
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// Every number of the list and of a part's <svg> element is read here: a
// plain decimal that fits, nothing else ("." or four hundred digits are a
// mistake to report, not a reason to stop the game).
bool to_number(const std::string& text, double* out) {
    double v = 0;
    if (!real_from_text(text, &v) || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool safe_name(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '/';
    });
}

class Parser {
public:
    Parser(CompositionBook& book, std::string file) : book_(book), file_(std::move(file)) {}

    void line(int number, const std::string& raw) {
        line_ = number;
        std::string text = raw;
        std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') return;
        bool unclosed = false;
        auto w = words_of(text, &unclosed);
        if (unclosed) return error("a quote is opened and not closed");
        const std::string& cmd = w[0];
        if (cmd == "picture") return picture(w);
        if (current_.empty()) return error("\"" + cmd + "\" comes before any \"picture KEY\" line");
        if (cmd == "like") return like(w);
        if (cmd == "motion") return motion(w);
        if (cmd == "sfx") return sfx(w);
        if (cmd == "leave-after") return leave_after(w);
        SceneLayer layer;
        layer.line = number;
        std::size_t i = 1;
        if (cmd == "rain") {
            layer.kind = SceneLayer::Kind::Rain;
        } else if (cmd == "label") {
            layer.kind = SceneLayer::Kind::Label;
            layer.at = {CANVAS_W / 2, CANVAS_H / 2};
        } else if (cmd == "caption") {
            layer.kind = SceneLayer::Kind::Caption;
            layer.at = {CANVAS_W / 2, CANVAS_H / 2 + 80};
            if (w.size() < 2) return error("caption needs its text in double quotes");
            layer.text = w[1];
            i = 2;
        } else {
            if (!safe_name(cmd))
                return error("\"" + cmd + "\" is neither a command nor a part name (letters, digits, _ - and /)");
            layer.part = cmd;
        }
        if (!options(w, i, layer)) return;
        for (auto* c : compositions()) c->layers.push_back(layer);
    }

    void finish() {
        for (auto& key : pending_) add(std::move(key));
        pending_.clear();
    }

private:
    void error(const std::string& message) {
        book_.errors.push_back(file_ + ":" + std::to_string(line_) + ": " + message);
    }

    std::vector<SceneComposition*> compositions() {
        std::vector<SceneComposition*> out;
        for (auto& c : current_) out.push_back(&c);
        return out;
    }

    void add(SceneComposition c) {
        if (book_.pictures.count(c.key)) {
            book_.errors.push_back(file_ + ":" + std::to_string(c.line) + ": the picture \"" + c.key +
                                   "\" is already composed at line " + std::to_string(book_.pictures[c.key].line));
            return;
        }
        book_.order.push_back(c.key);
        book_.pictures[c.key] = std::move(c);
    }

    void picture(const std::vector<std::string>& w) {
        for (auto& c : current_) pending_.push_back(std::move(c));
        current_.clear();
        finish();
        if (w.size() < 2) return error("\"picture\" needs at least one picture key");
        std::set<std::string> seen;
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (!seen.insert(w[i]).second) {
                error("the key \"" + w[i] + "\" is named twice on one line");
                continue;
            }
            SceneComposition c;
            c.key = w[i];
            c.line = line_;
            current_.push_back(std::move(c));
        }
    }

    void like(const std::vector<std::string>& w) {
        if (w.size() != 2) return error("\"like\" takes one picture key");
        auto it = book_.pictures.find(w[1]);
        if (it == book_.pictures.end())
            return error("\"like " + w[1] + "\": that picture is not composed above this line");
        for (auto* c : compositions()) {
            std::string key = c->key;
            int at = c->line;
            auto layers = std::move(c->layers);
            *c = it->second;
            c->key = key;
            c->line = at;
            c->layers.insert(c->layers.end(), layers.begin(), layers.end());
        }
    }

    void motion(const std::vector<std::string>& w) {
        if (w.size() < 2 || w.size() > 3) return error("\"motion NAME [SECONDS]\"");
        const auto& known = scene_motions();
        if (std::find(known.begin(), known.end(), w[1]) == known.end())
            return error("unknown motion \"" + w[1] + "\" (known: push-in, pull-out, drift-left, drift-right, still)");
        double seconds = 14;
        if (w.size() == 3 && (!to_number(w[2], &seconds) || seconds <= 0))
            return error("the motion's length \"" + w[2] + "\" must be a positive number of seconds");
        for (auto* c : compositions()) {
            c->motion = w[1];
            c->motion_seconds = seconds;
        }
    }

    void sfx(const std::vector<std::string>& w) {
        if (w.size() != 2) return error("\"sfx NAME\"");
        const auto& known = scene_sounds();
        if (w[1] != "none" && std::find(known.begin(), known.end(), w[1]) == known.end()) {
            std::string list;
            for (const auto& k : known) list += (list.empty() ? "" : ", ") + k;
            return error("unknown sound \"" + w[1] + "\" (known: " + list + ", none)");
        }
        for (auto* c : compositions()) c->sfx = w[1] == "none" ? "" : w[1];
    }

    void leave_after(const std::vector<std::string>& w) {
        double s = 0;
        if (w.size() != 2 || !to_number(w[1], &s) || s <= 0)
            return error("\"leave-after SECONDS\" needs a positive number");
        for (auto* c : compositions()) c->leave_after = s;
    }

    bool number(const std::vector<std::string>& w, std::size_t& i, const std::string& what, double* out) {
        if (i + 1 >= w.size() || !to_number(w[i + 1], out)) {
            error("\"" + what + "\" needs a number after it");
            return false;
        }
        ++i;
        return true;
    }

    bool options(const std::vector<std::string>& w, std::size_t i, SceneLayer& layer) {
        for (; i < w.size(); ++i) {
            const std::string& o = w[i];
            double a = 0, b = 0;
            if (o == "at") {
                if (!number(w, i, "at", &a) || !number(w, i, "at", &b)) return false;
                layer.at = {a, b};
            } else if (o == "scale") {
                if (!number(w, i, "scale", &a)) return false;
                if (a <= 0) {
                    error("scale must be above 0");
                    return false;
                }
                layer.scale = a;
            } else if (o == "alpha") {
                if (!number(w, i, "alpha", &a)) return false;
                if (a < 0 || a > 1) {
                    error("alpha goes from 0 to 1");
                    return false;
                }
                layer.alpha = a;
            } else if (o == "size") {
                if (!number(w, i, "size", &a)) return false;
                if (a < MIN_TEXT_SIZE || a > MAX_TEXT_SIZE) {
                    error("size goes from " + std::to_string(MIN_TEXT_SIZE) + " to " + std::to_string(MAX_TEXT_SIZE) +
                          " (pixels of the 1920x1080 canvas)");
                    return false;
                }
                layer.font_size = static_cast<int>(a);
            } else if (o == "tint") {
                bool ok = false;
                if (i + 1 < w.size()) layer.tint = Color::from_hex(w[i + 1], &ok);
                if (!ok) {
                    error("\"tint\" needs a colour such as #ffb347");
                    return false;
                }
                ++i;
            } else if (o == "flip") {
                layer.flip = true;
            } else if (o == "flicker") {
                layer.flicker = true;
            } else if (o == "sway") {
                layer.sway = true;
            } else {
                error("unknown option \"" + o + "\" (at X Y, scale S, alpha A, tint #rrggbb, flip, flicker, sway, size N)");
                return false;
            }
        }
        return true;
    }

    CompositionBook& book_;
    std::string file_;
    int line_ = 0;
    std::vector<SceneComposition> current_;
    std::vector<SceneComposition> pending_;
};

// The wavering of a lamp: two short stutters, at a third and at two thirds
// of the intro.
std::vector<std::pair<double, double>> flicker_keys(double length) {
    std::vector<std::pair<double, double>> keys = {{0, 1}};
    for (double at : {length * 0.3, length * 0.68}) {
        keys.push_back({at, 1});
        keys.push_back({at + 0.06, 0.45});
        keys.push_back({at + 0.12, 0.95});
        keys.push_back({at + 0.2, 0.55});
        keys.push_back({at + 0.3, 1});
    }
    return keys;
}

}  // namespace

const std::vector<std::string>& scene_motions() {
    static const std::vector<std::string> m = {"push-in", "pull-out", "drift-left", "drift-right", "still"};
    return m;
}

const std::vector<std::string>& scene_sounds() {
    static const std::vector<std::string> s = {"rain", "thunder", "door", "crowd", "siren", "surf", "engine", "heartbeat"};
    return s;
}

CompositionBook parse_compositions(const std::string& text, const std::string& file_name) {
    CompositionBook book;
    Parser parser(book, file_name);
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) parser.line(++number, raw);
    parser.line(number + 1, "picture _end_of_file_");
    // The sentinel above closes the last block; it is not a picture.
    auto it = std::find(book.order.begin(), book.order.end(), "_end_of_file_");
    if (it != book.order.end()) book.order.erase(it);
    book.pictures.erase("_end_of_file_");
    return book;
}

std::string part_picture(const std::string& part) {
    // The figures at the desk serve as parts too, in their resting pose.
    if (part.rfind("characters/", 0) == 0) return part + ".svg";
    return "scenes/parts/" + part + ".svg";
}

namespace {

struct PartSizes {
    Vec2 drawn;         // width and height of the <svg> element
    Vec2 raster;        // its viewBox: what the drawing needs to stay sharp
    std::string error;  // "file:line: ..." when a number of it is no number
};

const PartSizes& part_sizes(const std::string& part) {
    static std::unordered_map<std::string, PartSizes> sizes;
    std::string file = path_to_utf8(Resources::path(part_picture(part)));
    if (auto it = sizes.find(file); it != sizes.end()) return it->second;
    PartSizes out;
    Vec2 size{0, 0};
    std::ifstream in(path_from_utf8(file), std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    // A number that does not read leaves the size at 0: the part is left
    // out of the picture, and the list's check names the file and line.
    std::smatch m;
    auto read = [&](int group, const char* what, double* to) {
        if (to_number(m[group].str(), to)) return true;
        if (out.error.empty()) {
            auto at = static_cast<std::size_t>(m.position(group));
            int line = 1 + static_cast<int>(std::count(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
            std::string number = m[group].str();
            if (number.size() > 24) number = number.substr(0, 24) + "...";
            out.error = file + ":" + std::to_string(line) + ": the " + what + " \"" + number +
                        "\" of the <svg> element is not a number; write it in pixels, such as 1920";
        }
        *to = 0;
        return false;
    };
    static const std::regex w(R"re(<svg[^>]*\swidth="([0-9.]+)")re"), h(R"re(<svg[^>]*\sheight="([0-9.]+)")re");
    if (std::regex_search(head, m, w)) read(1, "width", &size.x);
    if (std::regex_search(head, m, h)) read(1, "height", &size.y);
    if (!out.error.empty()) size = {0, 0};
    out.drawn = out.raster = size;
    static const std::regex box(R"re(<svg[^>]*\sviewBox="\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+)\s*")re");
    if (std::regex_search(head, m, box)) {
        Vec2 v;
        if (read(1, "view box width", &v.x) && read(2, "view box height", &v.y) && v.x > 0 && v.y > 0 &&
            v.x < size.x && v.y < size.y)
            out.raster = v;
    }
    return sizes[file] = out;
}

}  // namespace

Vec2 part_size(const std::string& part) { return part_sizes(part).drawn; }

void check_composition_files(CompositionBook& book, const std::string& file_name) {
    std::set<std::string> reported;
    for (const auto& key : book.order) {
        const auto& c = book.pictures[key];
        for (const auto& layer : c.layers) {
            std::string need;
            if (layer.kind == SceneLayer::Kind::Part) need = part_picture(layer.part);
            if (layer.kind == SceneLayer::Kind::Rain) need = part_picture("overlays/rain");
            if (need.empty()) continue;
            const std::string part = layer.part.empty() ? "overlays/rain" : layer.part;
            if (!Resources::exists(need)) {
                book.errors.push_back(file_name + ":" + std::to_string(layer.line) + ": the picture \"" + key +
                                      "\" uses the part \"" + part + "\", but " +
                                      path_to_utf8(Resources::dir() / path_from_utf8(need)) + " does not exist");
            } else if (const std::string& bad = part_sizes(part).error; !bad.empty() && reported.insert(bad).second) {
                book.errors.push_back(bad);
            }
        }
    }
}

namespace {

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The inside of an <svg> document with every id and reference to it
// prefixed, so several parts can share one document.
std::string svg_body(const std::string& svg, const std::string& prefix) {
    std::size_t open = svg.find("<svg");
    std::size_t start = open == std::string::npos ? std::string::npos : svg.find('>', open);
    std::size_t end = svg.rfind("</svg>");
    if (start == std::string::npos || end == std::string::npos || end < start) return {};
    std::string body = svg.substr(start + 1, end - start - 1);
    static const std::regex id(R"re(\bid="([^"]+)")re"), url(R"re(url\(#([^)]+)\))re"), href(R"re(href="#([^"]+)")re");
    body = std::regex_replace(body, id, "id=\"" + prefix + "$1\"");
    body = std::regex_replace(body, url, "url(#" + prefix + "$1)");
    body = std::regex_replace(body, href, "href=\"#" + prefix + "$1\"");
    return body;
}

}  // namespace

std::string flatten_composition(const SceneComposition& picture, const std::filesystem::path& resource_dir,
                                int width, int height, std::vector<std::string>* missing) {
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 1920 1080\">\n";
    out << "<!-- " << picture.key << ", made from data/scenes/compositions.txt; edit that, not this -->\n";
    out << "<rect x=\"0\" y=\"0\" width=\"1920\" height=\"1080\" fill=\"#0b1020\"/>\n";
    int n = 0;
    auto place = [&](const std::string& part, double x0, double y0, double s, bool flip, double alpha) {
        std::string svg = read_file(resource_dir.empty() ? Resources::path(part_picture(part)) : resource_dir / part_picture(part));
        const PartSizes& sizes = part_sizes(part);
        if (svg.empty() || sizes.drawn.x <= 0) {
            if (missing) missing->push_back(part);
            return;
        }
        double k = sizes.raster.x > 0 ? sizes.drawn.x / sizes.raster.x : 1;
        double w = sizes.drawn.x * s;
        out << "<g transform=\"translate(" << (flip ? x0 + w : x0) << " " << y0 << ") scale(" << (flip ? -s * k : s * k)
            << " " << s * k << ")\"";
        if (alpha < 1) out << " opacity=\"" << alpha << "\"";
        out << ">" << svg_body(svg, "p" + std::to_string(n++) + "_") << "</g>\n";
    };
    for (const auto& layer : picture.layers) {
        if (layer.kind == SceneLayer::Kind::Part) {
            Vec2 size = part_sizes(layer.part).drawn;
            place(layer.part, layer.at.x - size.x * layer.scale / 2, layer.at.y - size.y * layer.scale, layer.scale,
                  layer.flip, layer.alpha * layer.tint.a);
        } else if (layer.kind == SceneLayer::Kind::Rain) {
            Vec2 tile = part_sizes("overlays/rain").drawn;
            if (tile.x <= 0 || tile.y <= 0) continue;
            for (double y = 0; y < CANVAS_H; y += tile.y)
                for (double x = 0; x < CANVAS_W; x += tile.x) place("overlays/rain", x, y, 1, false, layer.alpha);
        }
    }
    out << "</svg>\n";
    return out.str();
}

void build_composition(const SceneComposition& picture, Node& root) {
    // The camera moves "Layers" (and "Front", the parts listed after the
    // rain that are not a wash over the whole picture) as whole pictures:
    // a push-in's step stretches the still picture once instead of every
    // layer. The rain between them falls on the screen itself: unscaled by
    // the camera, each of its jumps is a plain blend of its tiles.
    auto* layers = root.add<FlatGroup>("Layers");
    FlatGroup* front = nullptr;
    const double length = std::max({picture.motion_seconds, picture.leave_after, 0.1});
    struct Moving {
        CanvasItem* item;
        const SceneLayer* layer;
        Vec2 rest;
        Color colour;
    };
    std::vector<Moving> moving;
    CanvasItem* rain = nullptr;
    double rain_height = CANVAS_H;

    for (const auto& layer : picture.layers) {
        switch (layer.kind) {
        case SceneLayer::Kind::Part: {
            auto name = layer.part.substr(layer.part.rfind('/') + 1);
            const PartSizes& sizes = part_sizes(layer.part);
            Vec2 size = sizes.drawn;
            // A still wash over the whole picture (a vignette) listed after
            // the rain still goes under it: it then stays in the kept picture
            // under what moves, instead of being blended across the screen
            // at every jump. Anything else listed after the rain is over it.
            bool wash = !layer.flicker && !layer.sway && size.x >= CANVAS_W && size.y >= CANVAS_H;
            CanvasItem* into = layers;
            if (rain && !wash) {
                if (!front) front = root.add<FlatGroup>("Front");
                into = front;
            }
            auto* sprite = into->add<Sprite>(name, part_picture(layer.part));
            sprite->set_centered(true);
            // A soft part (a gradient, a wash) drawn small and declared big
            // is rasterised small and scaled up: a quarter of the memory.
            double up = 1;
            if (sizes.raster.x > 0 && sizes.raster.x < size.x) {
                sprite->set_picture_size(sizes.raster);
                up = size.x / sizes.raster.x;
            } else if (size.x >= CANVAS_W && size.y >= CANVAS_H) {
                // A whole backdrop has no outlines to keep sharp: rasterised
                // at two thirds it looks the same behind the figures, and
                // costs less than half the time and memory.
                sprite->set_picture_size({size.x * BACKDROP_RASTER, size.y * BACKDROP_RASTER});
                up = 1 / BACKDROP_RASTER;
            }
            sprite->set_scale({layer.scale * up, layer.scale * up});
            sprite->set_raster_boost(up * std::max(1.0, layer.scale));
            sprite->set_flip_h(layer.flip);
            Vec2 rest{layer.at.x, layer.at.y - size.y * layer.scale / 2};
            sprite->set_position(rest);
            Color colour = layer.tint;
            colour.a *= layer.alpha;
            sprite->set_modulate(colour);
            if (layer.flicker || layer.sway) moving.push_back({sprite, &layer, rest, colour});
            break;
        }
        case SceneLayer::Kind::Rain: {
            // Tiles at their own size, one row more than the canvas needs,
            // fall one tile height and start over, so the streaks never run
            // out. Drawn unscaled, they cost a plain blend and no stretch.
            rain = root.add<CanvasItem>("Rain");
            Vec2 tile = part_size("overlays/rain");
            if (tile.x <= 0 || tile.y <= 0) tile = {CANVAS_W, CANVAS_H};
            rain_height = tile.y;
            int cols = static_cast<int>(std::ceil(CANVAS_W / tile.x));
            int rows = static_cast<int>(std::ceil(CANVAS_H / tile.y)) + 1;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    auto* t = rain->add<Sprite>("Tile", part_picture("overlays/rain"));
                    t->set_centered(false);
                    t->set_position({c * tile.x, (r - 1) * tile.y});
                }
            rain->set_modulate({1, 1, 1, layer.alpha});
            break;
        }
        case SceneLayer::Kind::Label:
        case SceneLayer::Kind::Caption: {
            auto* label = root.add<Label>(layer.kind == SceneLayer::Kind::Label ? "Label" : "Caption");
            label->set_font_size(layer.font_size);
            label->set_font_color(layer.tint);
            label->set_align(HAlign::Center);
            label->set_size({1600, layer.font_size * 3.0});
            label->set_position({layer.at.x - 800, layer.at.y - layer.font_size * 1.5});
            if (layer.kind == SceneLayer::Kind::Caption) label->set_text(layer.text);
            break;
        }
        }
    }

    // Captions and labels stay over the rain and the parts in front.
    int next = layers->index_in_parent() + 1;
    if (rain) root.move_child(rain, next++);
    if (front) root.move_child(front, next);

    AudioPlayer* sfx = nullptr;
    if (!picture.sfx.empty()) {
        sfx = root.add<AudioPlayer>("Sfx");
        sfx->set_stream("assets/audio/sfx/" + picture.sfx + ".wav");
        sfx->set_bus("effects");
    }

    bool moves = picture.motion != "still" || rain || sfx || !moving.empty() || picture.leave_after > 0;
    if (!moves) return;
    auto* anim = root.add<AnimationPlayer>("Anim");
    Animation& intro = anim->add_animation("intro", length);

    // The camera: the layers zoom about a point a little above the middle
    // of the canvas, and pan.
    const Vec2 focus{CANVAS_W / 2, CANVAS_H / 2 - 60};
    std::vector<FlatGroup*> cameras{layers};
    if (front) cameras.push_back(front);
    for (FlatGroup* c : cameras) c->set_focus(focus);
    auto zoom = [cameras](double z) {
        for (FlatGroup* c : cameras) c->set_zoom(z);
    };
    auto pan = [cameras](Vec2 p) {
        for (FlatGroup* c : cameras) c->set_pan(p);
    };
    const double m = picture.motion_seconds;
    // Under rain the camera moves only when the rain jumps, so the two
    // share their frames instead of each asking for its own.
    const double rain_step = RAIN_PERIOD / RAIN_STEPS;
    auto in_rain_steps = [&](double from, double to) {
        std::vector<std::pair<double, double>> keys;
        for (double t = 0; t < m; t += rain_step) keys.push_back({t, from + (to - from) * t / m});
        keys.push_back({m, to});
        return keys;
    };
    // Reduced motion: the picture holds still (no camera, sway, flicker or
    // falling rain), while its animation keeps its length for the sound, the
    // leave and whoever waits on its end.
    const bool still = Globals::motion_reduced();
    if (still) {
        // The camera stays at rest.
    } else if (picture.motion == "push-in" || picture.motion == "pull-out") {
        double from = picture.motion == "push-in" ? 1.0 : 1.06;
        double to = picture.motion == "push-in" ? 1.05 : 1.0;
        // In steps of a canvas pixel at the edges: the picture changes only
        // when a pixel of it would, not at every frame.
        auto step = [zoom](double s) { zoom(std::round(s * CANVAS_W) / CANVAS_W); };
        if (rain)
            intro.track_step(step, in_rain_steps(from, to));
        else
            intro.track(step, {{0, from}, {m, to}});
    } else if (picture.motion == "drift-left" || picture.motion == "drift-right") {
        double dir = picture.motion == "drift-left" ? -1 : 1;
        zoom(1.05);
        auto step = [pan](double dx) { pan({std::round(dx), 0}); };
        if (rain)
            intro.track_step(step, in_rain_steps(-40 * dir, 40 * dir));
        else
            intro.track(step, {{0, -40 * dir}, {m, 40 * dir}});
    }

    for (const auto& mv : moving) {
        if (still) break;
        CanvasItem* item = mv.item;
        if (mv.layer->flicker) {
            Color c = mv.colour;
            intro.track([item, c](double f) { item->set_modulate({c.r, c.g, c.b, c.a * f}); }, flicker_keys(length));
        }
        if (mv.layer->sway) {
            Vec2 rest = mv.rest;
            intro.track([item, rest](double dx) { item->set_position({rest.x + dx, rest.y}); },
                        {{0, 0}, {length * 0.5, 10}, {length, 0}});
        }
    }

    if (rain && !still) {
        std::vector<std::pair<double, double>> keys;
        for (double t = 0; t < length; t += RAIN_PERIOD) {
            keys.push_back({t, 0});
            keys.push_back({std::min(length, t + RAIN_PERIOD) - 1e-4, rain_height * std::min(1.0, (length - t) / RAIN_PERIOD)});
        }
        // Rain falls in RAIN_STEPS jumps a tile height, about twenty a second:
        // streaks read as falling just the same, and every jump redraws
        // the whole picture under them.
        double step = rain_height / RAIN_STEPS;
        intro.track([rain, step](double y) { rain->set_position({0, std::floor(y / step) * step}); }, keys);
    }

    if (sfx) intro.call(0.05, [sfx] { sfx->play(); });
    if (picture.leave_after > 0) {
        Node* self = &root;
        intro.call(picture.leave_after, [self] { self->queue_free(); });
    }
}

}  // namespace qm
