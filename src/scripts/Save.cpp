/*
 * Keeps named values in .dat files and holds the current slot's data and the scene counters in
 * memory. Every read and write resolves its path through file_for(), where an empty path means
 * refusal. Loading notes a damaged file in damaged_, and the next save to that path moves the file
 * aside before writing. start_slot(), new_save() and load_save() fill data; the update functions
 * then write it through write_slot(), which refuses while data has no "progress". Entering the
 * tree for the first time clears old temporaries and loads the counters.
 */
#include "scripts/Save.h"

#include <array>
#include <system_error>

#include "debug/Debug.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/OS.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/files/UserDir.h"
#include "platform/files/Portable.h"

namespace qm {

namespace fs = std::filesystem;

namespace {
Save* instance = nullptr;
}  // namespace

Save::Save() : Node("Save") { instance = this; }

Save::~Save() {
    // If a newer Save has registered itself since, destroying this one must leave that pointer
    // alone.
    if (instance == this) instance = nullptr;
}

Save* Save::get() { return instance; }

void Save::_enter_tree() {
    // Entering the tree again must not reload, as that would replace the counters in memory with
    // those on disk.
    if (started_) return;
    started_ = true;
    // Writes killed half-way leave their temporary files; nothing reads them.
    fs::path dir = UserDir::path();
    if (!dir.empty()) AtomicFile::remove_stale_temporaries(dir);
    load_scene_counters();
}

void Save::load_scene_counters() {
    fs::path file = get_save_path("scenes");
    if (file.empty()) return;
    if (!path_exists(file)) {
        // Written at once, so the file exists from the first run on.
        __save_database("scenes", scenes);
        return;
    }
    Value stored = __load_database("scenes");
    if (stored.is_dict()) {
        scenes = stored;
        return;
    }
    // A damaged counter file would otherwise stay damaged until the next
    // scene start; counting starts afresh and the file is mended now.
    dwarn("scenes.dat in " + path_to_utf8(file.parent_path()) +
           " holds no counter table; the seen-scene counters start empty and the file is rewritten.");
    // The reset comes before the write, so memory and file both start from the same empty table.
    // If the load noted damage, the save moves the old file aside first.
    scenes = Value::dict();
    __save_database("scenes", scenes);
}

// --- value files ---

fs::path Save::file_for(const std::string& name, const fs::path& dir) const {
    // The extension is added before the name is checked, so the check sees the complete file name.
    std::string file_name = name + ".dat";
    if (dir.empty()) return UserDir::file(file_name);
    if (!UserDir::is_safe_name(file_name)) return {};
    return dir / file_name;
}

Value Save::__load_database(const std::string& name, const fs::path& dir) const {
    fs::path file = file_for(name, dir);
    if (file.empty()) return Value();
    std::string error;
    bool damaged = false;
    Value value = AtomicFile::load_value(file, &error, &damaged);
    // The note outlives this call: __save_database() looks it up by the same path text, so both
    // must build the key the same way.
    if (damaged) damaged_[path_to_utf8(file)] = error;
    return value;
}

bool Save::__save_database(const std::string& name, const Value& value, const fs::path& dir) const {
    fs::path file = file_for(name, dir);
    if (file.empty()) return false;
    std::string error;
    if (auto it = damaged_.find(path_to_utf8(file)); it != damaged_.end()) {
        // Copied because erasing the entry below destroys the stored string before the message
        // uses it.
        std::string why = it->second;
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone still counts as
        // present and is moved aside. If nothing is there any more, the note is dropped and a
        // plain write follows.
        if (fs::exists(fs::symlink_status(file, ec))) {
            std::string move_error;
            fs::path aside = AtomicFile::move_aside_damaged(file, &move_error);
            if (aside.empty()) {
                // Still damaged and still there: the next save tries the
                // move again rather than write over what it could not keep.
                dwarn(why + " " + move_error + " It is left as it is and not written over.");
                return false;
            }
            damaged_.erase(it);
            dwarn(why + " It was moved aside to " + path_to_utf8(aside) + " and the file is written afresh; the old content "
                  "can be recovered from there.");
        } else {
            damaged_.erase(it);
        }
    }
    if (AtomicFile::store_value(file, value, &error)) return true;
    dwarn(error);
    return false;
}

bool Save::path_exists(const fs::path& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    if (path.is_absolute()) return fs::exists(path, ec);
    // Resource ids are compared with forward slashes, which generic_string gives on every
    // platform.
    std::string id = path.generic_string();
    return Resources::exists(id) || SceneRegistry::instance().exists(id);
}

fs::path Save::get_save_path(const std::string& name) const { return file_for(name, {}); }

// --- seen-scene counters ---

bool Save::update_scenes(const std::string& scene_key) {
    // Setting an existing key keeps its place, so the table stays in the
    // order in which scenes were first started.
    scenes.set(scene_key, count_plus_one(scenes.get(scene_key)));
    // The result speaks only for the file: if the write fails, the raised count stays in memory
    // and goes out with the next successful save.
    return __save_database("scenes", scenes);
}

// --- slots ---

void Save::new_save(const std::string& slot) {
    OS::randomize();
    if (!data.is_dict()) data = Value::dict();
    // A fresh slot holds exactly these two entries; the dictionary itself is
    // kept, as others may hold it.
    for (const Value& key : data.keys())
        if (!(key == Value("progress") || key == Value("savetitle"))) data.erase(key);
    // From here on has_slot_data() is true, since it tests for this key, and the update functions
    // may write.
    data.set("progress", Value::dict());
    data.set("savetitle", get_timestamp());
    __save_database(slot_or_current(slot), data);
}

// new_save() alone leaves save_name as it was, so save_game() would go on writing to the previous
// slot.
void Save::start_slot(const std::string& slot) {
    save_name = slot;
    new_save(slot);
}

bool Save::save_game() { return update_save(save_name); }

bool Save::write_slot(const std::string& slot) {
    if (!has_slot_data()) {
        dwarn("No slot has been started or loaded in this run, so nothing was saved to " + slot + ".dat.");
        return false;
    }
    return __save_database(slot, data);
}

bool Save::update_save(const std::string& slot) {
    // The title is stamped only when there is slot data, so a refused save leaves data untouched.
    if (has_slot_data()) data.set("savetitle", get_timestamp());
    return write_slot(slot_or_current(slot));
}

// Leaves "savetitle" as it is, so the slot keeps the time of its last new_save() or update_save().
bool Save::update_save_min(const std::string& slot) { return write_slot(slot_or_current(slot)); }

bool Save::load_save(const std::string& slot) {
    const std::string& name = slot_or_current(slot);
    Value stored = __load_database(name);
    if (!stored.is_dict()) {
        // A missing file reads as null and is simply an empty slot, so only a value of another
        // type gets a message.
        if (!stored.is_null()) dwarn(name + ".dat holds no save data (not a dictionary); it was not loaded.");
        return false;
    }
    if (!stored.get("progress").is_dict()) {
        dwarn(name + ".dat holds no \"progress\" dictionary, so the game could never save into it; the slot is "
              "treated as empty.");
        return false;
    }
    // Unlike new_save(), this puts a new dictionary in place, so anyone holding the old one no
    // longer sees the live data and must fetch it again. save_name does not change here.
    data = stored.deep_copy();
    return true;
}

Value Save::get_save(bool deep) const {
    if (deep) return data.deep_copy();
    // The shallow copy has its own top level, but nested dictionaries such as "progress" are still
    // shared with data, so changes inside them reach the live save.
    Value copy = Value::dict();
    for (const auto& [key, value] : data.items()) copy.set(key, value);
    return copy;
}

// --- timestamps ---

std::string Save::get_timestamp() const {
    OS::DateTime now = OS::local_datetime();
    return format_timestamp(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

std::string Save::format_timestamp(int year, int month, int day, int hour, int minute, int second) {
    static constexpr std::array<const char*, 12> MONTHS = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::string m = month >= 1 && month <= 12 ? MONTHS[static_cast<std::size_t>(month - 1)] : "???";
    return m + "-" + std::to_string(day) + "-" + std::to_string(year) + "-" + std::to_string(hour) + "-" +
           std::to_string(minute) + "-" + std::to_string(second);
}

}  // namespace qm
