/*
 * Turns the text of the name plates file into two lookup tables, one for speaker tags and one for
 * topics. The loader reads the whole file into memory and hands it to the parser, which goes line
 * by line and stops at the first problem. A result holds either complete tables or an error with
 * its line number.
 */
#include "story/NamePlates.h"

#include <fstream>
#include <iterator>

#include "platform/files/Portable.h"

namespace qm {

namespace {

// The blank belongs to the prefix: a bare "@plate" has lost its blank to trimming and is reported
// as neither kind of line.
constexpr std::string_view PLATE = "@plate ";
constexpr std::string_view CAPTION = "@caption ";

// Dropping '\r' at the end lets files with Windows line ends read the same.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

NamePlatesRead parse_name_plates(std::string_view text, const std::string& file_name) {
    NamePlatesRead result;
    NamePlates plates;
    // Result.plates is still empty whenever this runs, because the tables grow in a separate local
    // until the end.
    auto fail = [&](int line, std::string message) {
        result.error = StoryError{file_name, line, std::move(message)};
        return result;
    };
    // Skips a UTF-8 byte order mark, which would otherwise hide the start of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        bool plate = line.starts_with(PLATE);
        if (!plate && !line.starts_with(CAPTION)) {
            return fail(number, "a line here is \"@plate TAG = NAME\" or \"@caption topic = Caption\" (or a # comment); "
                                "this one is neither: \"" + std::string(line) + "\".");
        }
        std::string_view rest = line.substr(plate ? PLATE.size() : CAPTION.size());
        std::size_t eq = rest.find('=');
        // Without "=" both sides come out empty and the check below catches it. The first "="
        // splits, so a shown name may contain another.
        std::string key(trimmed(rest.substr(0, eq == std::string_view::npos ? 0 : eq)));
        std::string shown(eq == std::string_view::npos ? std::string_view() : trimmed(rest.substr(eq + 1)));
        if (key.empty() || shown.empty()) {
            return fail(number, std::string("write it as \"") + (plate ? "@plate TAG = NAME" : "@caption topic = Caption") +
                                    "\": the line needs what stands on both sides of \"=\".");
        }
        if (plate && NamePlates::fixed_by_the_game(key)) {
            return fail(number, "the plate of " + key + " is the game's own and stays as it is; remove this line.");
        }
        auto& table = plate ? plates.plates : plates.captions;
        // emplace() refuses a key already present, which is how a second line for it is noticed.
        if (!table.emplace(key, shown).second) {
            return fail(number, std::string(plate ? "the tag " : "the topic ") + key +
                                    " has a second line; keep one of them.");
        }
        if (plate) plates.plate_lines[key] = number;
    }
    result.plates = std::move(plates);
    return result;
}

NamePlatesRead load_name_plates(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        NamePlatesRead result;
        result.error = StoryError{path_to_utf8(path), 0, "cannot open the name plates; check that the file exists and can be read."};
        return result;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse_name_plates(text, path_to_utf8(path));
}

}  // namespace qm
