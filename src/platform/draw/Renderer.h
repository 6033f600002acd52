#pragma once
// Draws the node tree onto the fixed 1920×1080 logical canvas. The window
// (or, headless, an off-screen surface) is scaled with letterboxing by SDL's
// logical size, so every screen is laid out in canvas coordinates only.
// Pictures and fonts come from caches owned here.
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/base/Math.h"

namespace qm {

class SceneTree;
class Node;
class PictureCache;
class FontCache;
class BoxCache;
struct Picture;

class Renderer {
public:
    static constexpr int CANVAS_WIDTH = 1920;
    static constexpr int CANVAS_HEIGHT = 1080;

    explicit Renderer(SDL_Renderer* sdl);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    PictureCache& pictures() { return *pictures_; }
    FontCache& fonts() { return *fonts_; }
    BoxCache& boxes() { return *boxes_; }

    // --- primitives, in canvas coordinates ---
    void clear(Color c);
    void fill_rect(Rect2 r, Color c);
    void outline_rect(Rect2 r, Color c, double width = 2);
    void draw_picture(const Picture& picture, Rect2 dest, Color modulate = Color::white(), bool flip_h = false);
    void draw_picture_region(const Picture& picture, Rect2 src, Rect2 dest, Color modulate = Color::white(),
                             bool flip_h = false);
    // An outline of the picture's shape, `width` pixels wide, drawn around
    // dest in colour c (used to highlight a clickable picture).
    void draw_picture_outline(const Picture& picture, Rect2 dest, Color c, double width = 4, bool flip_h = false);
    void draw_texture(SDL_Texture* texture, const SDL_Rect* src, Rect2 dest, Color modulate, bool flip_h = false);

    // Clipping nests: the effective clip is the intersection of all pushed.
    void push_clip(Rect2 r);
    void pop_clip();

    // Clears, then draws every visible canvas item of the tree: layer by
    // layer (ordinary screen content is layer 0), in tree order within a
    // layer, children over parents.
    void draw_tree(SceneTree& tree, Color background = Color::black());

private:
    void apply_clip();
    void draw_subtree(Node* node, int layer, std::vector<int>* layers_seen);

    SDL_Renderer* sdl_;
    std::unique_ptr<PictureCache> pictures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<BoxCache> boxes_;
    std::vector<SDL_Rect> clips_;
};

}  // namespace qm
