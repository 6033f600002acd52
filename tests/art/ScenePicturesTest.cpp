/*
 * Checks the composed full-screen pictures from three sides: the shipped list against the story
 * that shows them, the parser with short texts of its own, and the nodes and SVG text built from a
 * composition. The tests of the shipped list share one book of compositions, which some of them
 * reload first, while the parser tests each make their own. A picture goes from list text to a
 * book of layers, and from there either into nodes with an animation and sound or into one
 * flattened SVG. The timed tests then step a scene tree by hand to see the pictures move, rest and
 * leave.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ArtSupport.h"
#include "support/TempDir.h"
#include "app/SceneScreens.h"
#include "story/StoryTable.h"
#include "platform/controls/TextureButton.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/draw/FlatGroup.h"
#include "platform/draw/Sprite.h"
#include "platform/scene/AnimationPlayer.h"
#include "scenes/SceneComposer.h"
#include "scenes/ScenePictures.h"

namespace qm {
namespace {

// The size test comes first because the subtraction after it would wrap around for a string
// shorter than its tail.
bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool starts_with(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// The scene keys the scene manager shows, found by walking the week-1 table
// from the scenes that start a full-screen sequence (the week's intro and
// endings, the clients' endings and special chains, the post-end scenes and
// every cutscene an outcome asks for) along their outcomes and choices.
std::vector<std::string> full_screen_scene_keys(const StoryTable& table) {
    // This list is used as a stack of keys still to visit. The first loop fills it with starting
    // scenes, the second takes keys off and adds what they lead to, so the keys come out in no
    // story order.
    std::vector<std::string> todo;
    for (const auto& e : table.entries()) {
        std::string scene = StoryTable::scene_key_of(e.key);
        // These are the scenes taken as starts by name alone. Scenes further along a chain, such
        // as week1_intro2, need not match, because they are reached through the outcomes of the
        // ones before.
        bool start = scene == "week1_intro1" || scene == "week1_end1" || scene == "week1_badend1" ||
                     ends_with(scene, "_end_a_1") || ends_with(scene, "_end_b_1") ||
                     scene.find("_end_s1_") != std::string::npos || scene.find("_end_s2_") != std::string::npos ||
                     starts_with(scene, "post_end_");
        if (start) todo.push_back(scene);
        auto cutscene = [&](const std::string& outcome) {
            // An outcome with this prefix asks for a cutscene and is a start wherever it stands in
            // the table. It is pushed with the prefix on; the second loop strips it.
            if (starts_with(outcome, "%%_")) todo.push_back(outcome);
        };
        if (e.outcome) cutscene(*e.outcome);
        for (const auto& c : e.choices) cutscene(c.outcome);
    }
    std::vector<std::string> keys;
    std::set<std::string> seen;
    while (!todo.empty()) {
        std::string key = todo.back();
        todo.pop_back();
        while (starts_with(key, "%%_")) key.erase(0, 3);
        // Marking a key as seen before anything else ends the walk even when outcomes lead back in
        // a circle. Keys that end in _end or _FINAL_END are not followed and not reported, so
        // week1_end would be dropped while week1_end1 stays.
        if (!seen.insert(key).second || ends_with(key, "_end") || ends_with(key, "_FINAL_END")) continue;
        auto variants = table.variants_of(key);
        // An outcome may name something that has no entry in the table; it is not counted as a
        // scene.
        if (variants.empty()) continue;
        keys.push_back(key);
        // All variants of a scene are followed, since they may lead to different places.
        for (const auto* e : variants) {
            if (e->outcome) todo.push_back(*e->outcome);
            for (const auto& c : e->choices) todo.push_back(c.outcome);
        }
    }
    return keys;
}

TEST(ScenePictures, EveryPictureTheWeekShowsFullScreenIsComposed) {
    std::string error;
    // The week is loaded from the data folder's own story, so a scene added there needs a
    // composition before this test passes again.
    auto table = StoryTable::load_week(testing::data_dir() / "story", 1, &error);
    ASSERT_TRUE(table) << error;
    auto keys = full_screen_scene_keys(*table);
    // The walk must find the sequences it starts from, or it proves nothing.
    ASSERT_FALSE(keys.empty());
    const auto& book = scene_compositions();
    std::set<std::string> pictures;
    // Several scene keys can share one picture, and the set keeps each picture once.
    for (const auto& key : keys) pictures.insert(picture_key_of(key));
    // One known key from each of several chains. A walk that lost a whole chain would otherwise
    // pass, as it would simply ask for fewer pictures.
    for (const char* sure : {"week1_intro1", "week1_end9", "week1_badend7", "customer3_cutscene_basic_info1",
                             "customer3_end_s2_1", "post_end_week1_m3_part3_amount0_1", "monster2_end_s2_1"})
        EXPECT_TRUE(pictures.count(sure)) << "the walk of the story table missed " << sure;
    for (const auto& key : pictures)
        EXPECT_TRUE(book.pictures.count(key)) << "scenes/" << key << " has no composition in data/scenes/compositions.txt";
}

TEST(ScenePictures, TheClientIntrosAreComposedAndLeaveByThemselves) {
    const auto& book = scene_compositions();
    for (const char* id : {"customer1", "customer2", "customer3", "customer4", "customer5", "monster1", "monster2",
                           "monster3"}) {
        auto it = book.pictures.find(std::string(id) + "_intro");
        ASSERT_NE(it, book.pictures.end()) << id;
        // Zero or less would mean that the picture has no time at which to leave.
        EXPECT_GT(it->second.leave_after, 0) << id << "_intro must remove itself when it is done";
    }
}

TEST(ScenePictures, TheShippedListHasNoErrorsAndEveryPartExists) {
    reload_scene_compositions();
    const auto& book = scene_compositions();
    // Each error becomes a failure of its own and none stops the test, so one run shows them all.
    for (const auto& e : book.errors) ADD_FAILURE() << e;
}

// The scene manager's Skip stands in the top-right corner of every picture;
// no figure or prop of a composition may stand under it. (Backdrops keep the
// corner quiet by drawing; a window frame laid over the whole picture is
// only wood there.)
TEST(ScenePictures, NoFigureOrPropStandsInTheCornerKeptForSkip) {
    constexpr Rect2 CORNER{1660, 0, 260, 140};
    // A part 400 by 800 in size is rasterised at 50 by 100. That keeps the test quick, at the
    // price that details smaller than a step may be missed.
    constexpr double STEP = 8;  // one tested pixel for 8×8 of the canvas
    const std::set<std::string> frames = {"props/window_pane"};
    reload_scene_compositions();
    std::map<std::string, testing::Pixels> drawn;
    for (const auto& [key, picture] : scene_compositions().pictures) {
        for (const SceneLayer& layer : picture.layers) {
            if (layer.kind != SceneLayer::Kind::Part) continue;
            // Only figures and props are held to the rule. The prefix of the part name decides, so
            // a part put in another folder is tested unless it is listed in the frames above.
            if (layer.part.rfind("backdrops/", 0) == 0 || layer.part.rfind("overlays/", 0) == 0) continue;
            if (frames.count(layer.part)) continue;
            const Vec2 size = part_size(layer.part) * layer.scale;
            // A layer's position is the middle of its bottom edge. At 1700 900 with a size of 200
            // by 400 the box runs from 1600 to 1800 across and from 500 to 900 down.
            const Rect2 box{layer.at.x - size.x / 2, layer.at.y - size.y, size.x, size.y};
            // A box that ends left of 1660 or starts at 140 or lower cannot touch the corner, and
            // skipping it saves the rasterising. The right and top sides need no test, as the
            // corner lies against those edges of the canvas.
            if (box.end().x <= CORNER.position.x || box.position.y >= CORNER.end().y) continue;
            const int w = std::max(1, static_cast<int>(size.x / STEP));
            const int h = std::max(1, static_cast<int>(size.y / STEP));
            // The size is part of the cache key because one part may stand in pictures at
            // different scales. The flip is not, since it is undone below when the pixels are
            // read.
            const std::string id = layer.part + "@" + std::to_string(w) + "x" + std::to_string(h);
            if (!drawn.count(id)) drawn[id] = testing::rasterise(part_picture(layer.part), w, h);
            const testing::Pixels& px = drawn[id];
            // A part that could not be drawn has no pixels and would pass as standing clear of the
            // corner.
            ASSERT_GT(px.w, 0) << layer.part;
            int inside = 0;
            for (int y = 0; y < px.h; ++y)
                for (int x = 0; x < px.w; ++x) {
                    // The fourth byte of a pixel is its alpha. Faint pixels below 40 of 255, such
                    // as soft edges, do not count as standing there.
                    if (px.rgba[(static_cast<std::size_t>(y) * px.w + x) * 4 + 3] < 40) continue;
                    // In a mirrored layer the column is counted from the other side: with 10
                    // columns, column 0 of the drawing lands in column 9.
                    const double fx = layer.flip ? px.w - 1 - x : x;
                    // The half takes the middle of the tested pixel. In a box 80 wide that starts
                    // at 1600 and has 10 columns, column 8 lies at 1600 + 8.5 × 8 = 1668, which is
                    // within the corner's width.
                    const Vec2 at{box.position.x + (fx + 0.5) * box.size.x / px.w,
                                  box.position.y + (y + 0.5) * box.size.y / px.h};
                    if (CORNER.has_point(at)) ++inside;
                }
            EXPECT_EQ(inside, 0) << key << ": " << layer.part << " (line " << layer.line << ") reaches into the corner";
        }
    }
}

TEST(ScenePictures, PictureKeysAreCutAtTheDuplicateMarkAndLoseTheCutscenePrefix) {
    struct Case {
        const char* scene;
        const char* picture;
    };
    // The third case has both the prefix and the mark, so both must go. In the last one the mark
    // stands at the very start; cutting there would leave an empty key, so the name stays whole.
    for (const Case& c : std::vector<Case>{{"customer3_end_s2_1$$$2", "customer3_end_s2_1"},
                                           {"%%_customer3_end_s1_1", "customer3_end_s1_1"},
                                           {"%%_customer2_end_s2_1$$$3", "customer2_end_s2_1"},
                                           {"week1_end3", "week1_end3"},
                                           {"$$$2", "$$$2"}}) {
        EXPECT_EQ(picture_key_of(c.scene), c.picture) << c.scene;
    }
}

TEST(ScenePictures, MistakesInTheListNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {"backdrops/street\n", "list.txt:1: \"backdrops/street\" comes before any \"picture KEY\" line"},
             {"picture a\n  backdrops/street at 10\n", "list.txt:2: \"at\" needs a number"},
             {"picture a\n  backdrops/street wobble\n", "list.txt:2: unknown option \"wobble\""},
             {"picture a\n  motion zoom\n", "list.txt:2: unknown motion \"zoom\""},
             {"picture a\n  sfx trumpet\n", "list.txt:2: unknown sound \"trumpet\""},
             {"picture a\n  like b\n", "list.txt:2: \"like b\": that picture is not composed above"},
             {"picture a\n\n# note\npicture a\n", "list.txt:4: the picture \"a\" is already composed at line 1"},
             {"picture a\n  caption \"open\n", "list.txt:2: a quote is opened and not closed"},
             {"picture a\n  ../secret\n", "list.txt:2: \"../secret\" is neither a command nor a part name"},
             {"picture a\n  backdrops/street scale -1\n", "list.txt:2: scale must be above 0"},
             {"picture a\n  backdrops/street tint red\n", "list.txt:2: \"tint\" needs a colour"},
             {"picture a\n  leave-after 0\n", "list.txt:2: \"leave-after SECONDS\" needs a positive number"},
             {"picture a\n  backdrops/street at . 5\n", "list.txt:2: \"at\" needs a number"},
             {"picture a\n  backdrops/street scale 1e999\n", "list.txt:2: \"scale\" needs a number"},
             {"picture a\n  caption \"Hello\" size 100000\n", "list.txt:2: size goes from 12 to 200"},
             {"picture a\n  caption \"Hello\" size 0\n", "list.txt:2: size goes from 12 to 200"},
             {"picture a\n  label size -3\n", "list.txt:2: size goes from 12 to 200"},
         }) {
        auto book = parse_compositions(c.text, "list.txt");
        // Exactly one error is allowed, so a mistake must not set off further complaints about the
        // same text.
        ASSERT_EQ(book.errors.size(), 1u) << c.text;
        EXPECT_NE(book.errors[0].find(c.expected), std::string::npos) << book.errors[0];
    }
}

TEST(ScenePictures, APartWhoseSizeIsNoNumberIsNamedByFileAndLineAndLeftOut) {
    // The resource folders are shared by the whole process. The two in force are kept here so that
    // the last line can put them back for later tests.
    auto old_first = Resources::dir(), old_second = Resources::fallback_dir();
    testing::TempDir mod;
    std::filesystem::create_directories(mod / "scenes/parts/props");
    std::ofstream(mod / "scenes/parts/props/dot.svg")
        << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"\n width=\".\" height=\"10\"></svg>\n";
    // Four hundred nines are all digits, yet the value is beyond the largest double, about
    // 1.8e308. The message must also cut the text short instead of printing it whole.
    std::ofstream(mod / "scenes/parts/props/long.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"" << std::string(400, '9')
        << "\"></svg>\n";
    // Width and height are good here and only the view box is broken, so the mistake is reported
    // while the part keeps its size of 100 by 50.
    std::ofstream(mod / "scenes/parts/props/box.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 . 25\"></svg>\n";
    Resources::put_first(mod.path());
    // The dot stands in both pictures but must be reported once, which makes three errors for the
    // three files and not four.
    auto book = parse_compositions("picture a\n  props/dot\n  props/long\n  props/box\npicture b\n  props/dot\n",
                                   "list.txt");
    check_composition_files(book, "list.txt");
    ASSERT_EQ(book.errors.size(), 3u);
    // Named where it was read, in the data folder put first.
    EXPECT_EQ(book.errors[0].rfind(mod.path().string(), 0), 0u) << book.errors[0];
    EXPECT_NE(book.errors[0].find("dot.svg:3: the width \".\" of the <svg> element is not a number; write it in "
                                  "pixels, such as 1920"),
              std::string::npos)
        << book.errors[0];
    EXPECT_NE(book.errors[1].find("long.svg:1: the height \"999999999999999999999999...\""), std::string::npos)
        << book.errors[1];
    EXPECT_NE(book.errors[2].find("box.svg:1: the view box width \".\""), std::string::npos) << book.errors[2];
    // The game goes on: a part without a size is left out of the picture.
    EXPECT_EQ(part_size("props/dot"), Vec2(0, 0));
    EXPECT_EQ(part_size("props/box"), Vec2(100, 50));
    std::vector<std::string> missing;
    std::string svg = flatten_composition(book.pictures["a"], {}, 192, 108, &missing);
    // The box is not in this list, because a bad view box does not take its size away.
    EXPECT_EQ(missing, (std::vector<std::string>{"props/dot", "props/long"}));
    Node root("picture");
    // Nothing is compared after this call; building nodes from a picture with unusable parts just
    // has to come through.
    build_composition(book.pictures["a"], root);
    Resources::set_dirs(old_first, old_second);
}

TEST(ScenePictures, SharedAndInheritedCompositions) {
    // The first block is shared by two keys. The third picture starts from a copy of the first
    // one's layers, motion and sound, and its own layer comes after the inherited one.
    auto book = parse_compositions(
        "picture a b\n  backdrops/street tint #808080\n  motion still\n  sfx rain\n"
        "picture c\n  like a\n  figures/man at 100 900 scale 0.5 flip alpha 0.5\n",
        "list.txt");
    ASSERT_TRUE(book.ok()) << book.errors[0];
    EXPECT_EQ(book.order, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(book.pictures["b"].layers.size(), 1u);
    const auto& c = book.pictures["c"];
    ASSERT_EQ(c.layers.size(), 2u);
    EXPECT_EQ(c.layers[0].part, "backdrops/street");
    // The colour value 80 in hexadecimal is 128 of 255, about 0.502.
    EXPECT_NEAR(c.layers[0].tint.r, 128 / 255.0, 1e-6);
    EXPECT_EQ(c.motion, "still");
    EXPECT_EQ(c.sfx, "rain");
    EXPECT_EQ(c.layers[1].part, "figures/man");
    EXPECT_TRUE(c.layers[1].flip);
    EXPECT_DOUBLE_EQ(c.layers[1].at.x, 100);
    EXPECT_DOUBLE_EQ(c.layers[1].scale, 0.5);
    // Taking over another picture must not take over its key.
    EXPECT_EQ(c.key, "c");
}

TEST(ScenePictures, AComposedPictureHasItsLayersMotionAndSound) {
    CanvasItem root("week1_intro1");
    ASSERT_TRUE(compose_scene_picture("week1_intro1", root));
    auto* layers = root.get<CanvasItem>("Layers");
    ASSERT_NE(layers, nullptr);
    int sprites = 0;
    // The walk goes through the whole subtree, so sprites inside groups are counted as well.
    SceneTree::walk(layers, [&](Node* n) {
        if (auto* s = dynamic_cast<Sprite*>(n)) {
            ++sprites;
            EXPECT_TRUE(Resources::exists(s->picture())) << s->picture();
        }
    });
    EXPECT_GE(sprites, 3);
    auto* anim = root.get<AnimationPlayer>("Anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->has_animation("intro"));
    auto* sfx = root.get<AudioPlayer>("Sfx");
    ASSERT_NE(sfx, nullptr);
    EXPECT_TRUE(Resources::exists(sfx->stream_path())) << sfx->stream_path();
    EXPECT_EQ(root.get_node("Label"), nullptr) << "only the placeholder names itself on screen";
}

TEST(ScenePictures, UnknownKeysHaveNoPicture) {
    CanvasItem root("x");
    EXPECT_FALSE(scene_picture_exists("week9_nothing"));
    EXPECT_FALSE(compose_scene_picture("week9_nothing", root));
    EXPECT_FALSE(scene_picture_exists(""));
    // A failed composition must leave the root as it was, with no half-built layers in it.
    EXPECT_EQ(root.child_count(), 0u);
}

TEST(ScenePictures, TheIntroMovesTheCameraAndRainThenRests) {
    auto tree = testing::registry_tree();
    auto root = std::make_unique<CanvasItem>("week1_intro1");
    compose_scene_picture("week1_intro1", *root);
    CanvasItem* picture = root.get();
    tree->change_scene_to(std::move(root));
    tree->flush();
    auto* anim = picture->get<AnimationPlayer>("Anim");
    auto* layers = picture->get<FlatGroup>("Layers");
    auto* rain = picture->get<CanvasItem>("Rain");
    ASSERT_TRUE(anim && layers && rain);
    anim->play("intro");
    // One frame is stepped before the starting values are read, so they belong to the running
    // animation and not to the state before it.
    tree->step(1.0 / 60);
    double zoom0 = layers->zoom();
    Vec2 rain0 = rain->position();
    // Half a second of frames is enough to see both movements begin.
    for (int i = 0; i < 30; ++i) tree->step(1.0 / 60);
    EXPECT_GT(layers->zoom(), zoom0) << "the push-in moves in";
    EXPECT_NE(rain->position().y, rain0.y) << "the rain falls";
    // Twenty more seconds outlast the intro. The zoom must then have stopped at no more than 1.06.
    for (int i = 0; i < 60 * 20; ++i) tree->step(1.0 / 60);
    EXPECT_FALSE(anim->is_playing()) << "after its intro the picture is still, so the screen can rest";
    EXPECT_LE(layers->zoom(), 1.06);
}

TEST(ScenePictures, AClientIntroPictureLeavesTheTreeWhenItIsDone) {
    auto tree = testing::registry_tree();
    auto screen = std::make_unique<Node>("IntroScreen");
    Node* holder = screen.get();
    tree->change_scene_to(std::move(screen));
    tree->flush();
    auto picture = std::make_unique<CanvasItem>("customer2_intro");
    ASSERT_TRUE(compose_scene_picture("customer2_intro", *picture));
    bool left = false;
    // The signal is the only way to learn of the leaving here, since the picture's pointer must
    // not be used once it has been freed.
    picture->tree_exiting.connect([&] { left = true; });
    auto* added = holder->add_child(std::move(picture));
    added->get<AnimationPlayer>("Anim")->play("intro");
    // After four seconds the picture must still be there and after six it must be gone, so a new
    // length for this intro has to lie between them or these loops must change.
    for (int i = 0; i < 60 * 4; ++i) tree->step(1.0 / 60);
    EXPECT_FALSE(left) << "it stays for its length";
    for (int i = 0; i < 60 * 2; ++i) tree->step(1.0 / 60);
    EXPECT_TRUE(left);
    EXPECT_EQ(holder->child_count(), 0u);
}

TEST(ScenePictures, AFlattenedPictureHoldsEveryPartWithItsOwnIds) {
    auto book = parse_compositions("picture a\n  backdrops/street\n  figures/man at 300 1000 flip\n  rain\n", "list.txt");
    std::vector<std::string> missing;
    std::string svg = flatten_composition(book.pictures["a"], {}, 384, 216, &missing);
    EXPECT_TRUE(missing.empty());
    // The output size may differ from the canvas: the view box stays 1920 by 1080 and the drawing
    // is scaled to fit.
    EXPECT_NE(svg.find("width=\"384\" height=\"216\" viewBox=\"0 0 1920 1080\""), std::string::npos);
    // Parts may use the same ids for their gradients, so each gets a prefix with its number; the
    // first part's sky becomes p0_sky. The definition and the references to it have to change
    // together.
    EXPECT_NE(svg.find("id=\"p0_sky\""), std::string::npos);
    EXPECT_NE(svg.find("url(#p0_sky)"), std::string::npos);
    EXPECT_EQ(svg.find("url(#sky)"), std::string::npos) << "a reference left unprefixed would point at nothing";
    EXPECT_NE(svg.find("scale(-1 1)"), std::string::npos) << "the flipped figure is mirrored";
    // The search starts at character 10 to pass over the outer element that opens the text.
    EXPECT_EQ(svg.find("<svg", 10), std::string::npos) << "no nested documents";
    auto bad = parse_compositions("picture a\n  figures/nobody\n", "list.txt");
    flatten_composition(bad.pictures["a"], {}, 384, 216, &missing);
    // The list was still empty after the first picture, so this holds only the part that could not
    // be found.
    EXPECT_EQ(missing, (std::vector<std::string>{"figures/nobody"}));
}

TEST(ScenePictures, TheGalleryButtonsShowTheirOwnPictures) {
    // The buttons are made by name below, which works only once their scenes are registered.
    register_scene_screens();
    for (const char* key : {"post_end_week1_c1_necklace_1", "post_end_week1_m1_amount0_1",
                            "post_end_week1_c2_interest2_1", "post_end_week1_m2_amount1_1",
                            "post_end_week1_c3_amount2_1", "post_end_week1_c4_wedding_ring_1",
                            "post_end_week1_m3_amount0_1", "post_end_week1_c5_amount2_1"}) {
        std::string path = std::string("ui/gallery_buttons/") + key + ".svg";
        auto px = testing::rasterise(path);
        ASSERT_GT(px.w, 0) << path << " is missing or unreadable";
        // This is a fifth of the canvas each way: 1920 / 5 and 1080 / 5.
        EXPECT_EQ(px.w, 384);
        EXPECT_EQ(px.h, 216);
        std::string error;
        auto button = SceneRegistry::instance().instantiate(std::string("ui/gallery_buttons/") + key, &error);
        ASSERT_TRUE(button) << error;
        auto* picture = dynamic_cast<TextureButton*>(button.get());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->normal_picture(), path) << "the button falls back on another picture";
    }
}

}  // namespace
}  // namespace qm
