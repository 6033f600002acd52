/*
 * Script commands that judge the screen by its pixels and by the state of its sprites. Both go
 * through App::with_canvas: expect-drawn samples the surface it hands over, while
 * expect-pictures-drawn uses it only to make a draw happen before walking the scene tree. An empty
 * result means the check passed; other text is the failure message.
 */
#include "app/ArtScriptCommands.h"

#include <SDL.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/app/ScriptRunner.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Sprite.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {

std::string expect_drawn(ScriptRunner& r, const std::vector<std::string>& a) {
    if (a.size() != 4) return "usage: expect-drawn X Y W H";
    int x0 = std::atoi(a[0].c_str()), y0 = std::atoi(a[1].c_str());
    int w = std::atoi(a[2].c_str()), h = std::atoi(a[3].c_str());
    // atoi turns text that is no number into 0, so a mistyped width or height is caught here too.
    if (w <= 0 || h <= 0) return "expect-drawn needs a width and a height above 0";
    std::string result;
    r.app().with_canvas([&](SDL_Surface* s) {
        // Checked before the loops, since the pixel index below has no bounds check of its own.
        if (x0 < 0 || y0 < 0 || x0 + w > s->w || y0 + h > s->h) {
            result = "the rectangle " + a[0] + "," + a[1] + " " + a[2] + "x" + a[3] + " is not inside the canvas";
            return;
        }
        std::set<Uint32> colours;
        long checker = 0, total = 0;
        for (int y = y0; y < y0 + h; y += 2)
            for (int x = x0; x < x0 + w; x += 2) {
                // The pitch is in bytes, so dividing by 4 gives pixels per row; this holds only
                // for a canvas with 32 bits per pixel.
                Uint32 px = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
                Uint8 pr, pg, pb;
                SDL_GetRGB(px, s->format, &pr, &pg, &pb);
                // Coarse buckets: antialiasing alone makes no drawing.
                colours.insert((pr >> 4) << 8 | (pg >> 4) << 4 | (pb >> 4));
                bool magenta = pr > 230 && pg < 30 && pb > 230;
                bool black = pr < 8 && pg < 8 && pb < 8;
                checker += magenta || black ? 1 : 0;
                ++total;
            }
        // Needs more than half of the samples: 50 of 100 pass, 51 fail. Magenta and black are
        // counted together, so a mostly black rectangle ends here as well.
        if (checker * 2 > total)
            result = "the rectangle shows the missing-picture checker (magenta and black)";
        else if (colours.size() < 6)
            result = "the rectangle is nearly one flat colour (" + std::to_string(colours.size()) +
                     " shades): nothing is drawn there";
    });
    return result;
}

std::string expect_pictures_drawn(ScriptRunner& r, const std::vector<std::string>&) {
    // Draw once, so every visible sprite has asked the cache for its picture.
    r.app().with_canvas([](SDL_Surface*) {});
    std::vector<std::string> missing;
    SceneTree::walk(r.app().tree().root(), [&](Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        // Hidden sprites are passed over, as the draw above need not have loaded their pictures.
        if (!s || !s->is_visible_in_tree()) return;
        auto pic = s->loaded_picture();
        if (pic && pic->placeholder) missing.push_back(s->get_path() + " (" + s->picture() + ")");
    });
    if (missing.empty()) return {};
    std::string list;
    for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
    return "pictures missing on screen: " + list;
}

}  // namespace

void register_art_script_commands() {
    ScriptRunner::add_command("expect-drawn", expect_drawn);
    ScriptRunner::add_command("expect-pictures-drawn", expect_pictures_drawn);
}

}  // namespace qm
