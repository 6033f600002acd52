#include "services/Achievements.h"

#include "diagnostics/Debug.h"
#include "services/Globals.h"
#include "services/Save.h"

namespace qm {

namespace {

bool in_array(const Value& array, const std::string& key) {
    for (const Value& v : array.elements())
        if (v.is_string() && v.as_string() == key) return true;
    return false;
}

}  // namespace

const std::vector<Achievements::Achievement>& Achievements::achievements_static() {
    static const std::vector<Achievement> table = {
        {"youwin", 1, "Relief", "You unlocked the good ending!"},
        {"neutral", 1, "Return", "You unlocked the neutral ending!"},
        {"caught2", 1, "Shameless", "You unlocked the adult ending!"},
        {"neutral2", 1, "What!?", "You unlocked the idiot ending!"},
    };
    return table;
}

const Achievements::Achievement* Achievements::find_achievement(const std::string& key) {
    for (const Achievement& a : achievements_static())
        if (key == a.key) return &a;
    return nullptr;
}

Achievements::Achievements() : Node("Achievements") {}

Achievements::~Achievements() = default;

Value Achievements::fresh_record() { return Value::dict({{"seen", Value::array()}}); }

void Achievements::_enter_tree() {
    // Globals lives for the whole run; the record is read when it first arrives.
    if (loaded_) return;
    loaded_ = true;
    load_achievements();
}

void Achievements::load_achievements() {
    Save* save = Save::get();
    if (!save) {
        dwarn("Achievements: there is no Save service, so no record is kept. Create the services first.");
        achievements_data = Value();
        return;
    }
    Value record = save->__load_database(file_name);
    // Anything but a dictionary cannot be a record: start a fresh one.
    if (!record.is_dict()) {
        save->__save_database(file_name, fresh_record());
        record = save->__load_database(file_name);
    }
    if (!record.is_dict()) {
        // Counted in memory for this run; the file, if any, is left alone.
        dwarn("Achievements: progress.dat can be neither read nor written, so achievements are kept in memory for "
              "this run only.");
        record = fresh_record();
    }
    // A record whose "seen" is not a list keeps its counts and gets an empty one.
    if (!record.get("seen").is_array()) record.set("seen", Value::array());
    achievements_data = record;
}

void Achievements::update_achievements(const std::string& key) {
    Value record = achievements_data;
    if (!record.is_dict()) return;
    // The record's own entries are no achievements: counting "seen" would
    // turn the list of announced ones into a number.
    if (key == "seen") {
        dwarn("Achievements: \"" + key + "\" is the record's own entry and cannot be counted; use another key.");
        return;
    }
    record.set(key, count_plus_one(record.get(key)));
    check_progress(record);
    Save* save = Save::get();
    if (save && save->__save_database(file_name, record)) {
        load_achievements();
        return;
    }
    // The record in memory stays as counted, so an achievement already
    // announced in this run is not announced again at the next update.
    dwarn("Achievements: progress.dat could not be written; the record of this run is kept in memory only.");
}

void Achievements::check_progress(Value record) {
    if (!record.is_dict()) return;
    Value seen = record.get("seen");
    if (!seen.is_array()) {
        seen = Value::array();
        record.set("seen", seen);
    }
    // The keys as they stand now: announcing must not disturb the walk.
    std::vector<Value> keys = record.keys();
    for (const Value& key : keys) {
        if (!key.is_string()) continue;
        const Achievement* achievement = find_achievement(key.as_string());
        if (!achievement) continue;
        const Value* count = record.find(key);
        if (!count || !count->is_number() || count->as_int() != achievement->count) continue;
        if (in_array(seen, key.as_string())) continue;
        if (Globals* globals = Globals::get())
            globals->notify(achievement->content, Value(achievement->title));
        else
            dprint(std::string("Achievement reached (no Globals to show it): ") + achievement->title);
        seen.push_back(key);
    }
}

bool Achievements::is_unlocked(const std::string& key) const {
    return achievements_data.is_dict() && achievements_data.has(key);
}

}  // namespace qm
