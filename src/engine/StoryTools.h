#pragma once
// The story commands of the game's command line: checking every week's table
// without starting the game (quillmoor --check-story) and exporting one
// week's table as JSON (quillmoor --export-story WEEK). Both read a folder
// holding Story1.txt, Story2.txt and Story3.txt.
#include <filesystem>
#include <ostream>

namespace qm {

// Parses and checks the three tables. Prints one line per table to `out`
// ("Story1: 331 entries, 1839 lines, ok") and every problem to `err`.
// Returns 0 when all three are sound, 1 otherwise. With `lint` the story
// lint's findings count as problems too; the game's own start leaves it out,
// since a line too long for its box is no reason to refuse to start.
int check_story_command(const std::filesystem::path& story_dir, std::ostream& out, std::ostream& err,
                        bool lint = true);

// The data folder's rule for story files, for StoryFileParser's guard: a
// file that is a link leading out of the resource folders is not read.
std::string story_file_refusal(const std::filesystem::path& file);

// Writes the JSON of Story<week>.txt to `out`. Returns 0, or 1 with the
// problem on `err` when the file cannot be read or parsed.
int export_story_command(const std::filesystem::path& story_dir, int week, std::ostream& out, std::ostream& err);

}  // namespace qm
