// Makes the gallery's button pictures, small still versions of the
// post-end scenes, from the same composition list the game reads, so a
// button always shows its scene as drawn.
// gen_gallery_buttons DATA_DIR OUT_DIR KEY...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/Resources.h"
#include "scenes/SceneComposer.h"

// Returns 2 for too few arguments, 1 if the list has errors, a key is unknown or a part cannot be
// read, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: gen_gallery_buttons DATA_DIR OUT_DIR KEY...\n");
        return 2;
    }
    std::filesystem::path data = argv[1], out_dir = argv[2];
    qm::Resources::set_dir(data);
    std::ifstream in(data / "scenes/compositions.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto book = qm::parse_compositions(text.str(), "data/scenes/compositions.txt");
    for (const auto& e : book.errors) std::fprintf(stderr, "%s\n", e.c_str());
    // Stops only after every error has been printed, and before the output folder is created.
    if (!book.ok()) return 1;
    std::filesystem::create_directories(out_dir);
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        auto it = book.pictures.find(argv[i]);
        if (it == book.pictures.end()) {
            std::fprintf(stderr, "data/scenes/compositions.txt: no picture \"%s\" for its gallery button\n", argv[i]);
            // Counts the unknown key and goes on, so one run names all the bad ones.
            ++failures;
            continue;
        }
        std::vector<std::string> missing;
        // Parts that cannot be read are collected in missing; the picture is still written, but
        // its key counts as one failure however many parts are absent.
        std::string svg = qm::flatten_composition(it->second, data, 384, 216, &missing);
        for (const auto& m : missing) std::fprintf(stderr, "%s: the part %s cannot be read\n", argv[i], m.c_str());
        std::filesystem::path file = out_dir / (std::string(argv[i]) + ".svg");
        std::string old;
        if (std::ifstream prev{file, std::ios::binary}) {
            std::ostringstream o;
            o << prev.rdbuf();
            old = o.str();
        }
        // An unchanged picture is not rewritten and keeps its file time. A file that does not
        // exist yet leaves old empty, so new content differs and is written.
        if (old != svg) std::ofstream(file, std::ios::binary) << svg;
        failures += missing.empty() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
