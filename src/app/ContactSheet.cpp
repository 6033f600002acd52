/*
 * Builds labelled sheets of pictures without opening a window. contact_sheet_command() gathers
 * groups of items, each a label and a function that builds a node, and hands every group that has
 * items to one Sheet. The Sheet draws an item on a full-size canvas in memory, shrinks that canvas
 * into a grid cell, writes the label below and drops the item before the next one. The canvas,
 * renderer and font are shared by all groups, so ok() must hold before render() is called.
 */
#include "app/ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterScenes.h"
#include "characters/Monster.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/draw/CanvasItem.h"
#include "platform/draw/PictureCache.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/files/Resources.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "scenes/SceneComposer.h"
#include "scenes/ScenePictures.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

// A grid row is 304 high, 270 for the picture and 34 for its label, and four cells side by side
// make a sheet 1920 wide.
constexpr int CELL_W = 480;
constexpr int CELL_H = 270;
constexpr int LABEL_H = 34;
constexpr int COLUMNS = 4;

struct Item {
    std::string label;
    // Called later, from Sheet::render(), so the function must own or outlive-proof whatever it
    // captures.
    std::function<std::unique_ptr<Node>()> build;
};

// Plays every "intro" from its start so the sheet shows the first frame.
void start_intros(Node* node) {
    SceneTree::walk(node, [](Node* n) {
        if (auto* anim = dynamic_cast<AnimationPlayer*>(n); anim && anim->has_animation("intro")) {
            anim->play("intro");
            anim->seek(0);
        }
    });
}

class Sheet {
public:
    // Each step depends on the one before: the software renderer draws into canvas_, and renderer_
    // wraps it. A failed step leaves a null member, which ok() reports instead of the constructor
    // throwing.
    Sheet() {
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        sdl_ = canvas_ ? SDL_CreateSoftwareRenderer(canvas_) : nullptr;
        if (sdl_) renderer_ = std::make_unique<Renderer>(sdl_);
        TTF_Init();
        font_ = TTF_OpenFont(path_to_utf8(Resources::path("fonts/regular.ttf")).c_str(), 18);
    }
    // Takes things down in reverse order of use: the nodes before the renderer that drew them, and
    // the surface last, since the software renderer draws into its memory.
    ~Sheet() {
        if (font_) TTF_CloseFont(font_);
        tree_.reset();
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (canvas_) SDL_FreeSurface(canvas_);
    }
    bool ok() const { return renderer_ && font_; }

    bool render(const std::vector<Item>& items, const std::filesystem::path& file, std::string* error) {
        // Rounds up so that a part-filled row still counts: 9 items give (9 + 3) / 4 = 3 rows, and
        // 8 give 11 / 4 = 2.
        int rows = (static_cast<int>(items.size()) + COLUMNS - 1) / COLUMNS;
        SDL_Surface* sheet =
            SDL_CreateRGBSurfaceWithFormat(0, COLUMNS * CELL_W, std::max(1, rows) * (CELL_H + LABEL_H), 32,
                                           SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x0b, 0x10, 0x20));
        for (std::size_t i = 0; i < items.size(); ++i) {
            // A new tree for each item keeps nodes of one picture out of the next. The raw node
            // pointer is taken before the move, because root is null afterwards.
            tree_ = std::make_unique<SceneTree>();
            auto root = items[i].build();
            Node* node = root.get();
            tree_->change_scene_to(std::move(root));
            tree_->flush();
            // Comes after the scene has entered the tree and just before drawing, so the intros
            // are still at time 0 when the picture is taken.
            start_intros(node);
            renderer_->draw_tree(*tree_, Color::from_hex("#3a3d48"));
            // SDL may hold draw calls back in a batch. The blit below reads canvas_ directly, so
            // without the flush it could copy an unfinished picture.
            SDL_RenderFlush(sdl_);
            // Fills the grid row by row: item 5 gets column 1 and row 1, so its cell starts at
            // 480, 304.
            int col = static_cast<int>(i) % COLUMNS, row = static_cast<int>(i) / COLUMNS;
            SDL_Rect dest{col * CELL_W, row * (CELL_H + LABEL_H), CELL_W, CELL_H};
            SDL_BlitScaled(canvas_, nullptr, sheet, &dest);
            // SDL_ttf returns null when it cannot render the text; the picture then stays on the
            // sheet without a label.
            if (SDL_Surface* text = TTF_RenderUTF8_Blended(font_, items[i].label.c_str(), {0xef, 0xe6, 0xd2, 255})) {
                SDL_Rect at{dest.x + 8, dest.y + CELL_H + 6, text->w, text->h};
                SDL_BlitSurface(text, nullptr, sheet, &at);
                SDL_FreeSurface(text);
            }
            // The tree goes first, so that the pictures its nodes held count as unused when the
            // cache is trimmed.
            tree_.reset();
            renderer_->pictures().release_unused();
        }
        // Creates the output folder with its missing parents; a folder that already exists is no
        // error.
        std::filesystem::create_directories(file.parent_path());
        bool ok = IMG_SavePNG(sheet, path_to_utf8(file).c_str()) == 0;
        if (!ok && error) *error = "cannot write " + path_to_utf8(file) + ": " + SDL_GetError();
        SDL_FreeSurface(sheet);
        return ok;
    }

private:
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SceneTree> tree_;
    TTF_Font* font_ = nullptr;
};

// Poses a figure on the first frame of the given animation. The holder owns the figure, and the
// cast relies on make_figure() returning a Monster. A figure without a body is kept as it was
// built.
std::unique_ptr<Node> figure_at_rest(const std::string& id, const std::string& animation) {
    auto holder = std::make_unique<CanvasItem>(id);
    auto* figure = static_cast<Monster*>(holder->add_child(make_figure(id)));
    figure->set_position({960, 540});
    if (AnimatedSprite* body = figure->get_body()) {
        body->set_animation(animation);
        body->set_frame(0);
    }
    return holder;
}

std::unique_ptr<Node> picture_item(const std::string& path, Vec2 size) {
    auto holder = std::make_unique<CanvasItem>("piece");
    auto* sprite = holder->add<Sprite>("Sprite", path);
    sprite->set_position({960, 540});
    // A width of 0 keeps the size the sprite has by itself.
    if (size.x > 0) sprite->set_picture_size(size);
    return holder;
}

}  // namespace

int contact_sheet_command(const std::filesystem::path& out_dir, std::ostream& out, std::ostream& err) {
    Sheet sheet;
    if (!sheet.ok()) {
        err << "quillmoor: the contact sheet needs a software renderer and data/fonts/regular.ttf: " << SDL_GetError()
            << "\n";
        return 2;
    }
    // This command ends the run before register_game() is reached, so it registers the character
    // scenes itself.
    register_character_scenes();

    std::vector<Item> scenes;
    const auto& book = scene_compositions();
    for (const auto& key : book.order) {
        // The key is captured by copy, because the builder runs after this loop has ended.
        scenes.push_back({key, [key] {
                              auto root = std::make_unique<CanvasItem>(key);
                              compose_scene_picture(key, *root);
                              return std::unique_ptr<Node>(std::move(root));
                          }});
    }

    std::vector<Item> figures;
    for (const auto& id : figure_ids()) {
        figures.push_back({id + " normal_idle", [id] { return figure_at_rest(id, "normal_idle"); }});
        figures.push_back({id + " normal_talking", [id] { return figure_at_rest(id, "normal_talking"); }});
    }

    std::vector<Item> buttons;
    for (const char* key : {"post_end_week1_c1_necklace_1", "post_end_week1_m1_amount0_1",
                            "post_end_week1_c2_interest2_1", "post_end_week1_m2_amount1_1",
                            "post_end_week1_c3_amount2_1", "post_end_week1_c4_wedding_ring_1",
                            "post_end_week1_m3_amount0_1", "post_end_week1_c5_amount2_1"}) {
        std::string id = std::string("ui/gallery_buttons/") + key;
        buttons.push_back({id, [id] {
                               auto holder = std::make_unique<CanvasItem>("button");
                               auto* at = holder->add<CanvasItem>("At");
                               // Puts the origin at 760, 427, so an area of 400 by 226 drawn from
                               // its top left corner is centred on 960, 540.
                               at->set_position({960 - 200, 540 - 113});
                               std::string error;
                               if (auto b = SceneRegistry::instance().instantiate(id, &error)) at->add_child(std::move(b));
                               return std::unique_ptr<Node>(std::move(holder));
                           }});
    }

    std::vector<Item> pieces;
    for (const char* p : {"assets/game/main/background/shadows/man.png",
                          "assets/game/main/background/shadows/dark_man.png",
                          "assets/game/main/background/shadows/dark_woman.png", "assets/game/main/background/shadows/woman.svg",
                          "assets/interface/completetion_person.svg",
                          "assets/interface/completetion_person_checked.png", "assets/sample_notify.png"})
        pieces.push_back({path_to_utf8(std::filesystem::path(p).filename()), [p] {
                              auto item = picture_item(p, {0, 0});
                              // Small pieces, shown three times their size.
                              static_cast<CanvasItem*>(item.get())->set_scale({3, 3});
                              // Scaling by 3 moves the sprite from 960, 540 to 2880, 1620; this
                              // offset brings it back to 960, 540.
                              static_cast<CanvasItem*>(item.get())->set_position({-1920, -1080});
                              return item;
                          }});

    struct Group {
        const char* file;
        const std::vector<Item>* items;
    };
    std::string error;
    int failures = 0;
    for (const Group& g : {Group{"scenes.png", &scenes}, Group{"figures.png", &figures},
                           Group{"gallery_buttons.png", &buttons}, Group{"pieces.png", &pieces}}) {
        // An empty group writes no file and is not a failure.
        if (g.items->empty()) continue;
        if (sheet.render(*g.items, out_dir / g.file, &error)) {
            out << path_to_utf8(out_dir / g.file) << ": " << g.items->size() << " pictures\n";
        } else {
            err << "quillmoor: " << error << "\n";
            ++failures;
        }
    }
    for (const auto& e : book.errors) err << e << "\n";
    // A group that cannot be written does not stop the others. The status is 1 if one failed or if
    // the composition list has errors, even when every sheet was written; 2 is kept for a Sheet
    // that could not be set up.
    return failures == 0 && book.ok() ? 0 : 1;
}

}  // namespace qm
