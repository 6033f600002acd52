#pragma once
// Draws the node tree laid out on the fixed 1920×1080 logical canvas into
// the window (or, headless, an off-screen surface) at the window's own size:
// every rectangle is mapped from the canvas to the window's pixels here, with
// letterboxing, and pictures, text and boxes are made at the window's scale,
// so drawing them is a plain copy, not a stretch every frame. Screens are laid
// out in canvas coordinates only.
//
// A frame of the tree is first recorded as a list of drawing commands, one
// group for each item that drew. What a panel covers opaquely is dropped from
// the list, and draw_changes() compares the list with the last frame's and
// draws again only the rectangles where they differ.
// Pictures and fonts come from caches owned here.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"

namespace qm {

class SceneTree;
class Node;
class FlatGroup;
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

    // --- the mapping from the canvas to the output's pixels ---
    // Reads the output's size again; a new scale makes every picture, text
    // and box again at that scale when next drawn. Called by each draw of the
    // tree; true when the mapping changed.
    bool update_output_size();
    void set_output_size(int width, int height);
    double scale() const { return scale_; }
    Vec2 offset() const { return offset_; }
    int output_width() const { return out_w_; }
    int output_height() const { return out_h_; }
    // A point of the output in canvas coordinates.
    Vec2 to_canvas(Vec2 output_pixel) const;
    // A canvas rectangle on the output: edges floored and ceiled (fills), or
    // rounded (pictures, whose drawn size must match their texture's).
    SDL_Rect to_output(Rect2 r) const;
    SDL_Rect to_output_rounded(Rect2 r) const;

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
    // A texture in canvas units: `src` in the texture's pixels, stretched to dest.
    void draw_texture(SDL_Texture* texture, const SDL_Rect* src, Rect2 dest, Color modulate, bool flip_h = false);
    // A texture made at the output's scale (text, boxes): its pixels land on
    // the output one for one, from `at` on the canvas, stretched only by
    // `stretch` (an item's own scale). `opaque`, in the texture's pixels
    // from src's corner, is where it covers everything under it.
    void draw_texture_at_scale(SDL_Texture* texture, const SDL_Rect& src, Vec2 at, Color modulate,
                               Vec2 stretch = {1, 1}, SDL_Rect opaque = {0, 0, 0, 0});

    // Clipping nests: the effective clip is the intersection of all pushed.
    void push_clip(Rect2 r);
    void pop_clip();

    // Draws every visible canvas item of the tree, afresh: layer by layer
    // (ordinary screen content is layer 0), in tree order within a layer,
    // children over parents.
    void draw_tree(SceneTree& tree, Color background = Color::black());
    // The same picture, drawing only what changed since the last frame
    // drawn into the same output. False when nothing did (nothing to show).
    bool draw_changes(SceneTree& tree, Color background = Color::black());
    // After a resize, pictures are made again at the new scale only once the
    // size has held still a moment (a window dragged by its corner passes
    // through hundreds of sizes); until then they are stretched. Seconds
    // until that is due, or a negative number when nothing waits.
    double pictures_due_in() const;
    // Whether the last draw_changes left text out to keep within its frame
    // (a page of new lines opened at once): the next frame brings the rest.
    bool unfinished() const;
    // The next draw_changes draws everything (the output lost its pixels).
    void invalidate() { valid_ = false; }
    // Whether any frame was drawn yet.
    bool drawn_once() const { return drawn_once_; }
    // The rectangles of the output the last draw touched; everything when
    // last_draw_full().
    const std::vector<SDL_Rect>& changed_rects() const { return changed_; }
    bool last_draw_full() const { return last_full_; }
    // Commands drawn by the last frame and those a cover left out.
    std::size_t commands_drawn() const { return frame_.size(); }
    std::size_t commands_covered() const { return covered_; }
    // Leading commands of the last frame drawn from the kept picture of
    // what lies under the changing parts (0: none).
    std::size_t commands_from_snapshot() const { return snap_use_; }

    // The software renderer's own pixels (the window's surface, or the
    // off-screen one), for what is blitted straight onto them: encoded
    // see-through pictures. Unset, everything goes through the renderer.
    void set_direct_target(std::function<SDL_Surface*()> target) { direct_target_ = std::move(target); }

    // Caches call this instead of SDL_DestroyTexture, so no frame keeps or
    // compares a texture that is gone.
    static void destroy_texture(SDL_Texture* texture);

private:
    struct Flat;
    struct Command {
        const void* owner = nullptr;
        SDL_Texture* texture = nullptr;  // null: a fill
        SDL_Surface* sparse = nullptr;   // the same pixels encoded, for a plain blit
        Flat* flat = nullptr;            // a flattened group, drawn into its texture first when stale
        std::uint64_t content = 0;       // what the texture holds, when that can change
        std::uint64_t texture_id = 0;
        SDL_Rect src{};
        bool has_src = false;
        SDL_Rect dst{};
        SDL_Rect clip{};
        bool has_clip = false;
        SDL_Color color{};               // the fill, or the texture's colour modulation
        Uint8 alpha = 255;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool flip = false;
        SDL_Rect bounds{};               // what it can touch: dst within clip and output
        SDL_Rect opaque{};               // what it covers opaquely, within bounds
    };
    // A flattened group's picture: its children's commands and the texture
    // they are drawn into (over `area`, the canvas on the output).
    struct Flat {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        SDL_Rect area{};
        std::uint64_t hash = 0;
        bool stale = true;
        std::uint64_t frame = 0;
        std::vector<Command> inner;
    };
    struct Group {
        const void* owner = nullptr;
        std::uint64_t hash = 0;
        SDL_Rect bounds{};
    };

    void apply_clip();
    void settle_pictures();
    void draw_subtree(Node* node, int layer, std::vector<int>* layers_seen);
    void walk(Node* node, int drawing, int current, std::vector<int>* layers_seen);
    void draw_flat(FlatGroup& group, int drawing, int current, std::vector<int>* layers_seen);
    void render_flat(Flat& flat);
    void release_flats();
    bool worth_keeping(std::size_t commands) const;
    Uint32 opaque_format() const;
    void record(SceneTree& tree, Color background, double text_budget_ms = 0);
    void emit(Command c);
    void execute(const Command& c, const SDL_Rect* within);
    bool crop_stretch(const Command& c, const SDL_Rect& clip, SDL_Rect* src, SDL_Rect* dst) const;
    void replay_all();
    void prepare_snapshot();
    static std::uint64_t hash_of(const Command& c);
    void replay_in(const std::vector<SDL_Rect>& rects);
    void drop_covered();
    std::vector<Group> groups_of(const std::vector<Command>& commands) const;
    bool find_changes(std::vector<SDL_Rect>* rects) const;
    std::uint64_t texture_id(SDL_Texture* t);
    void forget(SDL_Texture* t);

    SDL_Renderer* sdl_;
    std::function<SDL_Surface*()> direct_target_;
    std::unique_ptr<PictureCache> pictures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<BoxCache> boxes_;
    std::vector<SDL_Rect> clips_;

    int out_w_ = CANVAS_WIDTH, out_h_ = CANVAS_HEIGHT;
    double scale_ = 1;
    Vec2 offset_;
    bool drawn_once_ = false;
    std::uint64_t pictures_due_ms_ = 0;  // 0: nothing waits

    bool recording_ = false;
    const void* owner_ = nullptr;
    Color background_ = Color::black();
    std::vector<Command> frame_;
    std::vector<Group> last_groups_;
    Color last_background_ = Color::black();
    bool valid_ = false;
    bool last_full_ = true;
    std::size_t covered_ = 0;
    std::vector<SDL_Rect> changed_;
    // The picture of the frame's first commands, kept while they stay the
    // same: the still backdrop under rain, or under a line that types, is
    // then one copy instead of every layer drawn again.
    SDL_Texture* snapshot_ = nullptr;
    int snap_w_ = 0, snap_h_ = 0;
    std::vector<std::uint64_t> snap_hashes_;
    std::vector<const void*> snap_owners_;  // the items whose commands it holds
    int snap_frames_ = 0;                   // frames it has served since made
    std::vector<std::uint64_t> last_hashes_;
    std::size_t snap_use_ = 0;
    std::unordered_map<const void*, Flat> flats_;
    std::uint64_t frame_number_ = 0;
    std::unordered_map<SDL_Texture*, std::uint64_t> ids_;
    std::uint64_t next_id_ = 1;
};

}  // namespace qm
