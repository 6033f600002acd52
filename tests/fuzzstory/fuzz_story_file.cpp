// Fuzz target for the story file parser, the story checks and the roster
// parser: any text must parse to a table (or a roster) or to one error that
// names a line of the file, and the checks of a table that parses must
// finish, each report naming a line of the file or none, without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "story/Roster.h"
#include "engine/StoryChecker.h"
#include "story/StoryFileParser.h"

namespace {

int lines_in(std::string_view text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

void check_report(const qm::StoryError& e, int lines) {
    if (e.message.empty() || e.line < 0 || e.line > lines) std::abort();
}

// A small roster of two clients the week-1 checks run against.
const qm::Roster& two_clients() {
    static const auto roster = qm::Roster::parse("week 1\ndate 9 9 2024\nbudget 50000\ngood_ending week1_end1\n"
                                                 "bad_ending week1_badend1\nclient customer1\n  name A\n  target 5\n"
                                                 "  arrives 1\n  post_end collateral customer1_collateral_a post_a_1\n"
                                                 "client monster1\n  name B\n  arrives 2\n",
                                                 "week1.roster")
                                   .roster;
    if (!roster) std::abort();
    return *roster;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the week, so week 1's own checks are reached.
    int week = size > 0 ? 1 + data[0] % 3 : 1;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 0) text.remove_prefix(1);
    int lines = lines_in(text);
    qm::Roster::ParseResult roster = qm::Roster::parse(text, "week1.roster");
    if (!roster.ok()) check_report(roster.error, lines);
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
    for (const auto& e : qm::StoryChecker::check_completeness(table, &two_clients())) check_report(e, lines);
    for (const auto& e : qm::StoryChecker::check_warnings(table)) check_report(e, lines);
    return 0;
}
