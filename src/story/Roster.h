#pragma once
// Who comes to the office on a night, read from the week's roster file
// (data/story/week<N>.roster, docs/roster-format.md). It is the one place the
// game learns its clients: the default goals table, the arrival order, the
// encounter flows, the week's end rule, the completion screen's post-end
// rules, the gallery, the ledger, the figures, the music of the endings and
// the story check all read it, so a client added to the file (with its story
// entries and figure) is in the whole game without a change of code.
//
// A roster is parsed once and only read afterwards; for_week() hands out one
// shared roster per week, read from the resource folder on first use.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/StoryError.h"

namespace qm {

// The rule that earns a client's post-end scene at the week's end: the
// client's target record holds `value` in `field` (a full scene key).
struct PostEndRule {
    std::string field;  // "collateral", "received2" or "interest2"
    std::string value;  // e.g. "customer1_collateral_necklace"
    std::string scene;  // the first key of the post-end chain
};

struct RosterClient {
    std::string id;        // client id, e.g. "monster1"
    std::string tag;       // speaker tag in the story table, e.g. "MONSTER1"
    std::string name;      // full name, shown once the player has asked it
    std::int64_t target = 0;
    std::int64_t need = 0;  // 0: no real need; a need counts toward the week's end
    int arrives = 0;        // position in the arrival order, 1 upwards
    std::string figure;     // scene id of the figure, e.g. "characters/monster1"
    int flow = 0;           // encounter flow number
    std::optional<PostEndRule> post_end;
    int source_line = 0;
};

class Roster {
public:
    struct ParseResult {
        std::shared_ptr<const Roster> roster;
        StoryError error;  // meaningful only without a roster
        bool ok() const { return roster != nullptr; }
    };

    // --- the week as a whole ---
    int week() const { return week_; }
    int day() const { return day_; }
    int month() const { return month_; }
    int year() const { return year_; }
    std::int64_t budget() const { return budget_; }
    // The first keys of the week's two ending chains ("" for a week that
    // has none): the good one when enough needs were met, the bad one else.
    const std::string& good_ending() const { return good_ending_; }
    const std::string& bad_ending() const { return bad_ending_; }
    const std::string& file_name() const { return file_name_; }

    // --- the clients ---
    // In the order of the goals table (the order post-end scenes play in).
    const std::vector<RosterClient>& clients() const { return clients_; }
    // The client ids in order of arrival.
    std::vector<std::string> arrival_order() const;
    const RosterClient* find(std::string_view id) const;
    // The client whose speaker tag is `tag`, or nullptr.
    const RosterClient* find_by_tag(std::string_view tag) const;

    // --- reading ---
    static ParseResult parse(std::string_view text, const std::string& file_name);
    static ParseResult load_file(const std::filesystem::path& path);
    // The roster of `week` from the resource folder (story/week<N>.roster),
    // read on first use and shared afterwards. A week without a file, or a
    // file that cannot be read, gives nullptr and sets `error`.
    static std::shared_ptr<const Roster> for_week(int week, std::string* error = nullptr);
    // The weeks that have rosters, 1 upwards (a gap ends the list).
    static std::vector<std::shared_ptr<const Roster>> all_weeks();
    // Every client of every week, week by week.
    static std::vector<RosterClient> all_clients();
    // Tests put a roster of their own in place (nullptr: read the file again).
    static void set_for_week(int week, std::shared_ptr<const Roster> roster);
    static constexpr int MAX_WEEKS = 3;

private:
    friend class RosterReading;
    int week_ = 0;
    int day_ = 1, month_ = 1, year_ = 2024;
    std::int64_t budget_ = 0;
    std::string good_ending_, bad_ending_;
    std::string file_name_;
    std::vector<RosterClient> clients_;
};

}  // namespace qm
