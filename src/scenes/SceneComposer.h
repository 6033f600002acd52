#pragma once
// Scene pictures composed from drawn parts. An artist lists, for each picture
// key, the parts to layer (backdrops, figures, props, overlays from
// data/scenes/parts/), where they stand, their tint and the picture's gentle
// motion, in data/scenes/compositions.txt; the format is explained at the top
// of that file. This reads that list and builds the nodes of one picture.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace qm {

class Node;

struct SceneLayer {
    enum class Kind { Part, Rain, Label, Caption };
    Kind kind = Kind::Part;
    std::string part;     // "backdrops/street": data/scenes/parts/backdrops/street.svg
    Vec2 at{960, 1080};   // where the bottom centre of the part lands on the canvas
    double scale = 1;
    bool flip = false;
    double alpha = 1;
    Color tint{1, 1, 1, 1};
    bool flicker = false;  // a lamp that stutters twice during the intro
    bool sway = false;     // a slow side-to-side drift (a hanging sign, a figure's weight)
    std::string text;      // captions
    int font_size = 40;
    int line = 0;
};

struct SceneComposition {
    std::string key;
    std::vector<SceneLayer> layers;
    std::string motion = "push-in";  // push-in, pull-out, drift-left, drift-right, still
    double motion_seconds = 14;
    std::string sfx;                 // a generated sound in assets/audio/sfx/
    double leave_after = 0;          // > 0: the picture removes itself after that long
    int line = 0;
};

struct CompositionBook {
    std::map<std::string, SceneComposition> pictures;
    std::vector<std::string> order;   // keys in file order
    std::vector<std::string> errors;  // "file:line: what is wrong"
    bool ok() const { return errors.empty(); }
};

// Reads a composition list; `file_name` only names it in the errors.
CompositionBook parse_compositions(const std::string& text, const std::string& file_name);
// Adds an error for every part the list names that is not among the
// game's resources.
void check_composition_files(CompositionBook& book, const std::string& file_name);

// The motions and sounds a composition may name.
const std::vector<std::string>& scene_motions();
const std::vector<std::string>& scene_sounds();

// The resource path of a part, and its drawn size (from its <svg> element).
std::string part_picture(const std::string& part);
Vec2 part_size(const std::string& part);

// The picture as one SVG document of the given pixel size: every part's
// drawing placed, scaled and mirrored as the list says, its ids made unique.
// Tints, flicker, motion and labels are left out; this is for small
// still versions such as the gallery's buttons. Parts are read from
// `resource_dir` (empty: the game's resources); an unreadable part is left
// out and named in *missing.
std::string flatten_composition(const SceneComposition& picture, const std::filesystem::path& resource_dir,
                                int width, int height, std::vector<std::string>* missing = nullptr);

// Builds a picture's nodes under root: "Layers" with one sprite per part,
// "Anim" with "intro" when something moves, "Sfx" when it has a sound, and a
// "Label" when the list asks for one.
void build_composition(const SceneComposition& picture, Node& root);

}  // namespace qm
