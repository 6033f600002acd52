/*
 * Keeps track of which client comes next, which stage of the visit is playing and how much each
 * client has received. initialize() builds the goals table and each client's flow of stages, then
 * swaps in the goals of the save slot where it has them. From there a visit runs
 * get_next_arrival(), start_encounter() and repeated get_next_encounter() calls, with `idx`
 * marking the stage. The sums and endings are worked out from the same goals table on each call,
 * so they follow whatever amounts it holds. The week-1 story is shared by all instances.
 */
#include "game/Encounters.h"

#include <cstdint>
#include <cstdio>

#include "story/Roster.h"
#include "story/SceneKeys.h"
#include "story/StoryTable.h"
#include "services/Globals.h"
#include "platform/files/Resources.h"
#include "platform/files/RunLog.h"
#include "scripts/Characters.h"
#include "scripts/Goals.h"
#include "services/Save.h"

namespace qm {

namespace {

// Returns a reference to the one shared pointer, so callers can fill or replace it. It is null
// until then.
std::shared_ptr<const StoryTable>& shared_week1() {
    static std::shared_ptr<const StoryTable> table;
    return table;
}

bool contains(const Value& list, const Value& item) {
    for (const Value& v : list.elements())
        if (v == item) return true;
    return false;
}

bool prototype_mode() {
    Globals* g = Globals::get();
    return g && g->prototype;
}

int current_week_number() { return Globals::week_in_play("the roster"); }

}  // namespace

Encounters::Encounters() : Node("Encounters") {
    defaut_arrivals = Value::array();
    // This order later decides who comes first. Without a week-1 roster the list stays empty and
    // get_next_arrival() has nobody to return.
    if (auto roster = Roster::for_week(1))
        for (const std::string& id : roster->arrival_order()) defaut_arrivals.push_back(id);
}

Encounters::~Encounters() = default;

std::shared_ptr<const StoryTable> Encounters::week1_story() {
    // A failed load leaves the pointer null, so the next call tries again and logs again.
    if (!shared_week1()) {
        std::string error;
        shared_week1() = StoryTable::load_week(Resources::dir() / "story", 1, &error);
        if (!shared_week1()) RunLog::warn("the week-1 story cannot be read: " + error);
    }
    return shared_week1();
}

// Passing null makes the next week1_story() call load from disk. An instance keeps the table it
// already holds in `story` until it is initialized again.
void Encounters::set_week1_story(std::shared_ptr<const StoryTable> table) { shared_week1() = std::move(table); }

void Encounters::_enter_tree() { initialize(); }

// The goals must be filled with fresh values before load_goals() runs, because it may store them
// in a slot that has none. Prototype mode skips that step and so leaves the save alone.
void Encounters::initialize() {
    goals = Goals::values();
    // The fresh table always has a first week that has not ended.
    e = Value::dict();
    Value roster = Characters::get_characters(1);
    for (const Value& client : roster.keys())
        e.set(client, Characters::get_character_flow(static_cast<int>(roster.get(client).as_int())));
    story = week1_story();
    if (!prototype_mode()) load_goals();
}

void Encounters::load_goals() {
    Save* save = Save::get();
    if (!save) return;
    if (!save->data.is_dict()) save->data = Value::dict();
    Value progress = save->data.get("progress");
    if (!progress.is_dict()) {
        // No slot in use: the roster keeps its own table.
        return;
    }
    const Value* stored = progress.find("goals");
    if (stored && stored->is_dict()) {
        // Saved goals replace the fresh table whole; the two are not merged.
        goals = *stored;
    } else {
        progress.set("goals", goals);
    }
}

// Only the save data in memory is updated; nothing here writes a file.
void Encounters::save_goals() {
    std::puts("DEBUG: save_goals()");
    std::fflush(stdout);
    if (prototype_mode()) return;
    Save* save = Save::get();
    if (!save || !save->data.is_dict()) return;
    Value progress = save->data.get("progress");
    if (progress.is_dict()) progress.set("goals", goals);
}

// Looks at week 1 alone and returns 1 or null. A missing `end`, or one that is not a bool, counts
// as no current week. The other queries use current_week_number() instead, which asks Globals.
Value Encounters::get_current_week() const {
    const Value* week1 = goals.find(1);
    if (!week1 || !week1->is_dict()) return Value();
    const Value* end = week1->find("end");
    if (!end || !end->is_bool() || end->as_bool()) return Value();
    return 1;
}

Value Encounters::week_record() const {
    Value week = get_current_week();
    if (week.is_null()) return Value();
    return goals.get(week);
}

Value Encounters::get_info(const std::string& client) const {
    Value record = goals.get(current_week_number());
    Value targets = record.is_dict() ? record.get("targets") : Value();
    return targets.is_dict() ? targets.get(client) : Value();
}

void Encounters::update_info(const std::string& client, const std::string& field, Value value) {
    Value info = get_info(client);
    // An unknown client, with no record to change, is passed over silently.
    if (info.is_dict()) info.set(field, std::move(value));
}

Value Encounters::get_arrivals() const {
    Value record = goals.get(current_week_number());
    return record.is_dict() ? record.get("arrivals") : Value();
}

// With the default order A, B, C, stored arrivals [B] and A's `received` still null, A is added,
// the queue becomes [A, B], A is returned and [B] is stored. As long as A's `received` stays null,
// the next call puts A back and returns A again.
Value Encounters::get_next_arrival() {
    Value record = goals.get(current_week_number());
    if (!record.is_dict()) return Value();
    Value arrivals = record.get("arrivals");
    if (!arrivals.is_array()) {
        arrivals = Value::array();
        record.set("arrivals", arrivals);
    }
    // Anyone who left before the amount was settled comes back.
    Value targets = record.get("targets");
    if (targets.is_dict())
        for (const auto& [client, info] : targets.items())
            if (info.is_dict() && info.get("received").is_null() && !contains(arrivals, client))
                arrivals.push_back(client);
    // The queue is rebuilt in the default order, so the stored order does not matter and clients
    // outside the default list drop out.
    Value queue = Value::array();
    for (const Value& client : defaut_arrivals.elements())
        if (contains(arrivals, client)) queue.push_back(client);
    if (queue.empty()) return Value();
    Value next = queue.at(0);
    queue.erase_at(0);
    record.set("arrivals", queue);
    return next;
}

void Encounters::start_encounter(const std::string& client) {
    active_monster = client;
    Value flow = e.get(client);
    active_encounter = flow.is_array() ? flow : Value::array();
    // -1 stands before the first stage; get_next_encounter() must be called once to reach stage 0.
    idx = -1;
}

Value Encounters::get_next_encounter() {
    // The cast to int matters for an empty flow: its size minus 1 is then -1 rather than a huge
    // unsigned number, and null is returned. After the last stage `idx` stays put, so get_active()
    // goes on naming that stage.
    if (idx < static_cast<int>(active_encounter.size()) - 1) {
        ++idx;
        return get_active();
    }
    return Value();
}

std::string Encounters::get_active() const {
    // Outside the flow, the key is built with an empty stage name.
    if (idx < 0 || idx >= static_cast<int>(active_encounter.size())) return scene_keys::stage_key(active_monster, "");
    return scene_keys::stage_key(active_monster, active_encounter.at(static_cast<std::size_t>(idx)).as_string());
}

// Clients with received/need of 50/40, 10/40 and 0/0 give index 1 (needs met), need 2 (clients who
// need something) and max 3 (all clients).
Value Encounters::get_comp_index() const {
    Value record = goals.get(current_week_number());
    Value targets = record.is_dict() ? record.get("targets") : Value();
    std::int64_t index = 0, need_count = 0, max = 0;
    if (targets.is_dict()) {
        max = static_cast<std::int64_t>(targets.size());
        for (const auto& [client, info] : targets.items()) {
            std::int64_t received = info.get("received").as_int(0);
            std::int64_t need = info.get("need").as_int(0);
            if (need > 0) ++need_count;
            if (received > 0 && received >= need && need != 0) ++index;
        }
    }
    return Value::dict({{"index", index}, {"max", max}, {"need", need_count}});
}

std::int64_t Encounters::lent_so_far() const {
    std::int64_t total = 0;
    for (const auto& [week, record] : goals.items()) {
        Value targets = record.is_dict() ? record.get("targets") : Value();
        if (!targets.is_dict()) continue;
        for (const auto& [client, info] : targets.items()) {
            // Amounts that are missing, zero or negative add nothing. The limit is tested by
            // subtraction, since adding first could already overflow; a total at the limit stays
            // there.
            std::int64_t received = info.is_dict() ? info.get("received").as_int(0) : 0;
            // An edited file must not make the total wrap.
            if (received > 0) total = received > INT64_MAX - total ? INT64_MAX : total + received;
        }
    }
    return total;
}

// The choice between "a" and "b" is made only for clients whose "a" ending is among the story
// keys; for the rest the key always ends in "a".
std::string Encounters::get_ending(const std::string& client) const {
    Value info = get_info(client);
    std::int64_t need = info.get("need").as_int(0);
    std::int64_t target = info.get("target").as_int(0);
    std::int64_t received = info.get("received").as_int(0);
    std::string probe = scene_keys::ending_key(client, 'a');
    std::string variant = "a";
    bool known = false;
    if (Globals* g = Globals::get())
        for (const Value& key : g->story_keys.elements())
            if (key.is_string() && key.as_string() == probe) {
                known = true;
                break;
            }
    if ((client.starts_with("customer") || client.starts_with("monster")) && known) {
        // With need 100 and target 200, receiving 150 gives "a" because the need is covered, 50
        // gives "b", and 200 gives "a" outright. With need 0, anything short of the target gives
        // "b".
        if (received < target)
            variant = need > 0 && need <= received ? "a" : "b";
        else
            variant = "a";
    }
    return scene_keys::ending_key(client, variant[0]);
}

}  // namespace qm
