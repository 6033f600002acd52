#pragma once
// The game-wide save store: value files in the user folder (settings,
// achievements, seen-scene counters, four slots) and, in memory, the
// seen-scene counters and the save data of the slot in use, which the office
// and the scene flow change in place and which is written whole at each save.
// Every write replaces its file atomically, so a crash mid-save never leaves a
// cut-off file; a missing, cut-off or damaged file reads as null. Saving before
// any slot has been started or loaded in the run writes nothing, so no stored
// slot can be overwritten by an empty save. Reachable as /root/Save or
// Save::get().
#include <filesystem>
#include <map>
#include <string>

#include "platform/scene/Node.h"
#include "platform/files/Value.h"

namespace qm {

class Save : public Node {
public:
    Save();
    ~Save() override;
    // The singleton of the running game; null before it is created.
    static Save* get();

    std::string save_prefix = "save";
    std::string save_name = "save1";
    Value scenes = Value::dict();
    Value data = Value::dict();

    // name → <dir>/<name>.dat; a missing, unreadable or corrupt file reads as null.
    // A file that is there but cannot be read is moved aside to
    // <name>.dat.damaged-<time> before anything writes over it, with a
    // message on standard error, so it can still be recovered.
    // An empty dir means the user folder. A name that could reach outside the
    // folder reads as null and is never written.
    Value __load_database(const std::string& name, const std::filesystem::path& dir = {}) const;
    bool __save_database(const std::string& name, const Value& value, const std::filesystem::path& dir = {}) const;
    // An absolute path is looked up on disk; a relative one names a resource
    // (a file in the resource folder, or a screen or picture by scene id).
    bool path_exists(const std::filesystem::path& path) const;
    // Empty for a name that could reach outside the user folder.
    std::filesystem::path get_save_path(const std::string& name) const;
    bool update_scenes(const std::string& scene_key);
    void new_save(const std::string& slot = "");
    // Starts a new game in a slot: it becomes the slot in use and its file
    // is replaced by a fresh save, also when it held one. The slot panel's
    // new-game and save clicks and scripted starts all come through here.
    void start_slot(const std::string& slot);
    bool save_game();
    // Both write nothing and return false while no slot has been started or
    // loaded (the save data has no "progress" entry).
    bool update_save(const std::string& slot = "");
    bool update_save_min(const std::string& slot = "");
    // Only a slot file holding a dictionary with "progress" loads (without it
    // the game could never save into the slot); otherwise nothing changes.
    bool load_save(const std::string& slot = "");
    Value get_save(bool deep = false) const;
    const std::string& get_savename() const { return save_name; }
    std::string get_timestamp() const;
    // For tests: the timestamp of a given local time.
    static std::string format_timestamp(int year, int month, int day, int hour, int minute, int second);
    // Whether a slot has been started or loaded in this run.
    bool has_slot_data() const { return data.is_dict() && data.has("progress"); }

protected:
    void _enter_tree() override;

private:
    std::filesystem::path file_for(const std::string& name, const std::filesystem::path& dir) const;
    const std::string& slot_or_current(const std::string& slot) const { return slot.empty() ? save_name : slot; }
    bool write_slot(const std::string& slot);
    void load_scene_counters();

    bool started_ = false;
    // Files read as damaged in this run, by path, with why.
    mutable std::map<std::string, std::string> damaged_;
};

}  // namespace qm
