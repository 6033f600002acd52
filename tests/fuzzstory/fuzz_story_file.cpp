// Fuzz target for the story file parser and the story checks: any text must
// parse to a table or to one error that names a line of the file, and the
// checks of a table that parses must finish, each report naming a line of
// the file or none, without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/StoryChecker.h"
#include "engine/StoryFileParser.h"

namespace {

int lines_in(std::string_view text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

void check_report(const qm::StoryError& e, int lines) {
    if (e.message.empty() || e.line < 0 || e.line > lines) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the week, so week 1's own checks are reached.
    int week = size > 0 ? 1 + data[0] % 3 : 1;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 0) text.remove_prefix(1);
    int lines = lines_in(text);
    qm::StoryFileParser::ParseResult result = qm::StoryFileParser::parse(text, "Story.txt", week);
    if (!result.ok()) {
        check_report(result.error, lines);
        return 0;
    }
    const qm::StoryTable& table = *result.table;
    for (const qm::StoryEntry& entry : table.entries()) {
        if (entry.content.empty() || entry.source_line < 1 || entry.source_line > lines) std::abort();
        if (table.find(entry.key) == nullptr) std::abort();
    }
    for (const auto& e : qm::StoryChecker::check_references(table)) check_report(e, lines);
    for (const auto& e : qm::StoryChecker::check_completeness(table)) check_report(e, lines);
    for (const auto& e : qm::StoryChecker::check_warnings(table)) check_report(e, lines);
    return 0;
}
