/*
 * Runs the story checks and the JSON export on a folder of tables, writing to the two streams it
 * is given. A check takes weeks 1 to 3 in turn: parse the table, find a roster, collect errors and
 * warnings, then print one summary line to `out` and the details to `err`. The prologue goes
 * through a shorter form of the same path at the end. One flag, `sound`, carries the verdict
 * through all of it, so a failing week spoils the result without keeping the later ones from being
 * reported.
 */
#include "engine/StoryTools.h"

#include <string>
#include <vector>

#include "story/Roster.h"
#include "engine/StoryChecker.h"
#include "engine/StoryExport.h"
#include "story/StoryFileParser.h"
#include "story/NamePlates.h"
#include "engine/StoryLint.h"
#include "platform/files/Portable.h"
#include "platform/files/Resources.h"

namespace qm {

namespace {

constexpr int WEEKS = 3;

std::filesystem::path table_path(const std::filesystem::path& story_dir, int week) {
    return story_dir / ("Story" + std::to_string(week) + ".txt");
}

// "1 entry", "2 entries", "1 line", "0 errors".
std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

int check_story_command(const std::filesystem::path& story_dir, std::ostream& out, std::ostream& err, bool lint) {
    bool sound = true;
    // The speakers' plates, from the folder or else the shipped ones; with
    // neither, every secondary speaker is a finding of the lint.
    NamePlates plates;
    // Plates are read only for the lint, since nothing but its speaker-name check uses them.
    if (lint) {
        std::error_code exists_ec;
        std::filesystem::path plates_file = story_dir / NamePlates::FILE_NAME;
        // The error_code form of exists() answers false on a file system error instead of
        // throwing, so a folder that cannot be examined falls back to the shipped plates.
        if (!std::filesystem::exists(plates_file, exists_ec))
            plates_file = Resources::path(std::string("story/") + NamePlates::FILE_NAME);
        if (std::filesystem::exists(plates_file, exists_ec)) {
            NamePlatesRead read = load_name_plates(plates_file);
            if (read.ok()) {
                plates = std::move(*read.plates);
            } else {
                // A broken plates file fails the check, but the weeks are still examined, with
                // `plates` left empty.
                sound = false;
                out << "NamePlates: not loaded, 1 error\n";
                err << read.error.to_string() << "\n";
            }
        }
    }
    for (int week = 1; week <= WEEKS; ++week) {
        std::string name = "Story" + std::to_string(week);
        StoryFileParser::ParseResult result = StoryFileParser::load_file(table_path(story_dir, week), week);
        if (!result.ok()) {
            sound = false;
            out << name << ": not loaded, 1 error\n";
            err << result.error.to_string() << "\n";
            // `result.table` may only be dereferenced once ok() has held, so a table that failed
            // to load ends its week here.
            continue;
        }
        const StoryTable& table = *result.table;
        // The week's roster beside the table, or the one the game would read.
        std::shared_ptr<const Roster> roster;
        std::string roster_error;
        std::filesystem::path roster_file = story_dir / ("week" + std::to_string(week) + ".roster");
        std::error_code missing;
        if (std::filesystem::exists(roster_file, missing)) {
            Roster::ParseResult read = Roster::load_file(roster_file);
            roster = read.roster;
            if (!read.ok()) roster_error = read.error.to_string();
        } else {
            roster = Roster::for_week(week, &roster_error);
        }
        // Without a roster the whole week is skipped, including the checks that need only the
        // table, and its usual summary line is not printed.
        if (!roster) {
            sound = false;
            out << "week" << week << ".roster: not loaded, 1 error\n";
            err << roster_error << "\n";
            continue;
        }
        std::vector<StoryError> errors = StoryChecker::check_references(table);
        std::vector<StoryError> gaps = StoryChecker::check_completeness(table, roster.get());
        errors.insert(errors.end(), gaps.begin(), gaps.end());
        // Warnings stay in a list of their own: they are counted and printed but never touch
        // `sound`.
        std::vector<StoryError> warnings = StoryChecker::check_warnings(table);
        if (lint) {
            // Lint findings join `errors`, so a single one is enough to turn the exit code to 1.
            for (const auto& findings : {StoryLint::check(table), StoryLint::check_speaker_names(table, plates),
                                         StoryLint::check_untagged_thoughts(table)})
                errors.insert(errors.end(), findings.begin(), findings.end());
        }
        // A table with no errors and two warnings ends in "ok, 2 warnings"; with one error and no
        // warnings it ends in "1 error".
        out << name << ": " << counted(table.entries().size(), "entry", "entries") << ", "
            << counted(table.line_count(), "line", "lines") << ", "
            << (errors.empty() ? std::string("ok") : counted(errors.size(), "error", "errors"))
            << (warnings.empty() ? std::string() : ", " + counted(warnings.size(), "warning", "warnings")) << "\n";
        for (const StoryError& error : errors) {
            err << error.to_string() << "\n";
        }
        for (const StoryError& warning : warnings) {
            err << warning.to_string() << "\n";
        }
        // Once false, the flag stays false whatever the later weeks bring.
        sound = sound && errors.empty();
    }
    // The prologue has a table of its own, checked like a week's where the
    // folder has one.
    std::error_code ec;
    // A folder without a prologue is no error; the result is then that of the weeks alone.
    if (!std::filesystem::exists(story_dir / "MainIntro.txt", ec)) return sound ? 0 : 1;
    StoryFileParser::ParseResult prologue = StoryFileParser::load_file(story_dir / "MainIntro.txt");
    if (!prologue.ok()) {
        out << "MainIntro: not loaded, 1 error\n";
        err << prologue.error.to_string() << "\n";
        return 1;
    }
    std::vector<StoryError> prologue_errors = StoryChecker::check_references(*prologue.table);
    // The prologue has its own check in place of the roster-based completeness check, and no
    // warnings are gathered for it.
    std::vector<StoryError> prologue_gaps = StoryChecker::check_prologue(*prologue.table);
    prologue_errors.insert(prologue_errors.end(), prologue_gaps.begin(), prologue_gaps.end());
    if (lint) {
        for (const auto& findings : {StoryLint::check_speaker_names(*prologue.table, plates),
                                     StoryLint::check_untagged_thoughts(*prologue.table)})
            prologue_errors.insert(prologue_errors.end(), findings.begin(), findings.end());
    }
    out << "MainIntro: " << counted(prologue.table->entries().size(), "entry", "entries") << ", "
        << counted(prologue.table->line_count(), "line", "lines") << ", "
        << (prologue_errors.empty() ? std::string("ok") : counted(prologue_errors.size(), "error", "errors")) << "\n";
    for (const StoryError& error : prologue_errors) err << error.to_string() << "\n";
    sound = sound && prologue_errors.empty();
    return sound ? 0 : 1;
}

// An empty string means there is no objection; otherwise the text is the message to show, with the
// link's target as leads_outside() filled it in.
std::string story_file_refusal(const std::filesystem::path& file) {
    std::filesystem::path target;
    if (!Resources::leads_outside(file, &target)) return {};
    return "the story file is a link that leads outside the data folder (to " + path_to_utf8(target) +
           "); it is not read. Copy the file into the folder instead.";
}

int export_story_command(const std::filesystem::path& story_dir, int week, std::ostream& out, std::ostream& err) {
    StoryFileParser::ParseResult result = StoryFileParser::load_file(table_path(story_dir, week), week);
    if (!result.ok()) {
        err << result.error.to_string() << "\n";
        return 1;
    }
    // Nothing reaches `out` before the table has parsed, so a failed export leaves no partial JSON
    // there.
    out << StoryExport::export_json(*result.table);
    return 0;
}

}  // namespace qm
