// The rosters of the weeks as the game reads them from its resource folder.
#include <array>

#include "story/Roster.h"
#include "platform/files/Resources.h"

namespace qm {

namespace {

// One week's cache entry. It keeps a failed read as well as a good one, so for_week() repeats the
// stored error text without reading the file again.
struct Loaded {
    std::shared_ptr<const Roster> roster;
    std::string error;
    bool tried = false;
};

// The week number is the index itself, which is why there is one slot more than MAX_WEEKS;
// for_week() and set_for_week() refuse week 0, so slot 0 stays empty.
std::array<Loaded, Roster::MAX_WEEKS + 1>& loaded() {
    static std::array<Loaded, Roster::MAX_WEEKS + 1> weeks;
    return weeks;
}

}  // namespace

std::shared_ptr<const Roster> Roster::for_week(int week, std::string* error) {
    if (week < 1 || week > MAX_WEEKS) {
        if (error) *error = "there is no week " + std::to_string(week);
        return nullptr;
    }
    Loaded& slot = loaded()[static_cast<std::size_t>(week)];
    if (!slot.tried) {
        slot.tried = true;
        std::string relative = "story/week" + std::to_string(week) + ".roster";
        if (Resources::exists(relative)) {
            ParseResult result = load_file(Resources::path(relative));
            slot.roster = result.roster;
            if (!result.ok()) slot.error = result.error.to_string();
        } else {
            slot.error = "story/week" + std::to_string(week) + ".roster: there is no roster for this week";
        }
    }
    // On success the caller's string is left as it was, so the returned pointer, not the text,
    // tells whether there is a roster.
    if (!slot.roster && error) *error = slot.error;
    return slot.roster;
}

std::vector<std::shared_ptr<const Roster>> Roster::all_weeks() {
    std::vector<std::shared_ptr<const Roster>> weeks;
    for (int week = 1; week <= MAX_WEEKS; ++week)
        if (auto roster = for_week(week)) weeks.push_back(std::move(roster));
    return weeks;
}

std::vector<RosterClient> Roster::all_clients() {
    std::vector<RosterClient> all;
    // Copies the clients, so the list outlives a roster that set_for_week() replaces.
    for (const auto& roster : all_weeks()) all.insert(all.end(), roster->clients().begin(), roster->clients().end());
    return all;
}

void Roster::set_for_week(int week, std::shared_ptr<const Roster> roster) {
    if (week < 1 || week > MAX_WEEKS) return;
    Loaded& slot = loaded()[static_cast<std::size_t>(week)];
    slot.roster = std::move(roster);
    slot.error.clear();
    // A given roster counts as already read; nullptr marks the week unread, and the next
    // for_week() goes to the folder.
    slot.tried = slot.roster != nullptr;
}

}  // namespace qm
