#pragma once
// The name plates of the story: how a secondary speaker's tag is shown
// (WIFE1 as "NENA") and how a question button shows a topic whose key does
// not read well by itself (dont_say as "Don't Say"). The writer keeps them
// in data/story/NamePlates.txt, next to the story tables:
//
//   @plate WIFE1 = NENA
//   @caption dont_say = Don't Say
//
// Lines starting with # are comments; blank lines are ignored. The two rows
// the game itself fixes (PLAYER "YOU", GRANDMOTHER) and the client rule
// (a client's tag shows as CLIENT) are not the file's to change.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "story/StoryError.h"

namespace qm {

struct NamePlates {
    static constexpr const char* FILE_NAME = "NamePlates.txt";

    std::map<std::string, std::string> plates;    // speaker tag → shown name
    std::map<std::string, std::string> captions;  // topic key → button caption
    std::map<std::string, int> plate_lines;       // speaker tag → file line, for messages

    // The tags whose plates the game fixes.
    static bool fixed_by_the_game(std::string_view tag) { return tag == "PLAYER" || tag == "GRANDMOTHER"; }
};

// Either the plates, or the first problem of the file.
struct NamePlatesRead {
    std::optional<NamePlates> plates;
    StoryError error;  // meaningful only when there are no plates
    bool ok() const { return plates.has_value(); }
};

// `file_name` is what error messages name.
NamePlatesRead parse_name_plates(std::string_view text, const std::string& file_name);
NamePlatesRead load_name_plates(const std::filesystem::path& path);

}  // namespace qm
