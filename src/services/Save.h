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
//
// Beside each slot file lies the slot's picture (save1.png), taken a frame
// after each save. The slot data also carries the time played in the slot
// ("time_played", whole seconds), counted while the slot is played.
//
// What goes wrong with a file is told to the player once per kind of
// failure through the problem sink (the game shows a notification): a write
// that failed, a file the system will not let the game read. A file that
// cannot be read is no damaged file: it is left as it is and never written
// over in this run, and its values live in memory only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/files/Value.h"
#include "services/SlotPictures.h"

namespace qm {

class Save : public Node {
public:
    static constexpr int SLOT_COUNT = 4;
    static constexpr const char* TIME_PLAYED = "time_played";

    // A problem with a file, in words for the player.
    struct FileProblem {
        std::string title;
        std::string text;
    };

    // What a slot's file holds, as the slot panel lists it.
    struct SlotRead {
        enum class State { Empty, Filled, Damaged, Unreadable };
        State state = State::Empty;
        Value data;          // Filled: the save data
        std::string detail;  // Damaged: the name the file is kept as ("" if it could not be moved); Unreadable: why
    };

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
    // The parts of a timestamp; nothing when the text is not one.
    struct Stamp {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        auto key() const { return std::make_tuple(year, month, day, hour, minute, second); }
    };
    static std::optional<Stamp> parse_timestamp(const std::string& text);

    // --- slots as the slot panel shows them ---
    // Reads a slot for its card. A damaged file is moved aside at once (and
    // said so on standard error), so the slot can be started afresh and the
    // old content stays recoverable; the slot reads as damaged for the rest
    // of the run, until it is started afresh or emptied.
    SlotRead read_slot(const std::string& slot);
    // The filled slot saved last (by its save time), or "" when none is.
    std::string newest_slot();
    // Writes the save data in memory, with a fresh save time, into another
    // slot, and its picture beside it; the slot in use stays the same.
    bool copy_slot(const std::string& target);
    // The slot was emptied: its picture goes too, and it is no longer damaged.
    void forget_slot(const std::string& slot);
    // saveN.png beside saveN.dat.
    std::filesystem::path picture_path(const std::string& slot) const;
    SlotPictures& pictures() { return *pictures_; }
    // Takes the picture a save asked for now, before something is drawn
    // over the screen (the pause menu opening).
    void take_picture_now();
    // The screen on show, which a slot's picture must still show when taken.
    const void* shown_screen() const;

    // --- time played ---
    // Seconds played in the slot in use, or nothing when it keeps no count
    // (a slot saved before the count existed).
    std::optional<double> time_played() const;
    // Counts play time: `seconds` of frame time, `wall` of the clock gone by
    // since the last frame (long when the window slept between frames).
    void count_time(double seconds, double wall);

    // --- problems for the player ---
    // Where problems go; those that came before a sink was set are handed
    // over at once.
    void set_problem_sink(std::function<void(const FileProblem&)> sink);
    // A file of that name could not be read in this run (and is left alone).
    bool is_unreadable(const std::string& name) const;

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    std::filesystem::path file_for(const std::string& name, const std::filesystem::path& dir) const;
    const std::string& slot_or_current(const std::string& slot) const { return slot.empty() ? save_name : slot; }
    bool write_slot(const std::string& slot);
    void load_scene_counters();

    void tell(const std::string& file_key, const std::string& kind, const std::string& title,
              const std::string& text) const;
    void told_ok(const std::string& file_key) const;
    void report_unreadable(const std::filesystem::path& file, const std::string& error) const;
    void report_write_failure(const std::filesystem::path& file, const std::string& error) const;
    void take_picture_results(SlotPictures::Failures& failures) const;
    bool counts_time() const;

    bool started_ = false;
    // Files read as damaged in this run, by path, with why.
    mutable std::map<std::string, std::string> damaged_;
    // Files the system would not let us read in this run, by path, with why.
    mutable std::map<std::string, std::string> unreadable_;
    // Slots found damaged at a listing in this run → the name they were kept as.
    std::map<std::string, std::string> damaged_slots_;
    // What the player has been told: each kind of failure, with the file it
    // was told for, so a failure is told once until that file writes again.
    mutable std::map<std::string, std::string> told_;
    mutable std::vector<FileProblem> untold_;
    std::function<void(const FileProblem&)> problem_sink_;
    std::unique_ptr<SlotPictures> pictures_;
    double played_ = 0;
    bool counting_ = false;
    double last_wall_ = -1;
};

}  // namespace qm
