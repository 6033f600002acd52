#include "services/Save.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "diagnostics/Debug.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/OS.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/files/UserDir.h"
#include "platform/files/Portable.h"
#include "platform/scene/SceneTree.h"
#include "services/SlotPictures.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

Save* instance = nullptr;

// A gap between two frames longer than this is a player away from the
// game, not playing.
constexpr double AWAY_SECONDS = 300;

// The screens on which a slot is played; the menu, the gallery and the
// achievements count nothing.
constexpr std::array<const char*, 4> PLAY_SCREENS = {"game/Game", "game/SceneManager", "game/IntroSceneManager",
                                                     "ui/CompletionIndex"};

double wall_seconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point origin = Clock::now();
    return std::chrono::duration<double>(Clock::now() - origin).count();
}

// Messages name files by their whole path; the player reads the file name.
std::string with_file_names(std::string text, const fs::path& file) {
    std::string whole = path_to_utf8(file);
    std::string name = path_to_utf8(file.filename());
    if (whole.empty()) return text;
    for (std::size_t at = text.find(whole); at != std::string::npos; at = text.find(whole, at + name.size()))
        text.replace(at, whole.size(), name);
    return text;
}

}  // namespace

Save::Save() : Node("Save"), pictures_(std::make_unique<SlotPictures>()) {
    instance = this;
    // Pictures are taken and time is counted while a panel holds the game.
    set_pause_mode(PauseMode::Process);
}

Save::~Save() {
    if (instance == this) instance = nullptr;
}

Save* Save::get() { return instance; }

void Save::_enter_tree() {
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
    // The player has been told; the counters of this run stay in memory.
    if (is_unreadable("scenes")) return;
    // A damaged counter file would otherwise stay damaged until the next
    // scene start; counting starts afresh and the file is mended now.
    dwarn("scenes.dat in " + path_to_utf8(file.parent_path()) +
           " holds no counter table; the seen-scene counters start empty and the file is rewritten.");
    scenes = Value::dict();
    __save_database("scenes", scenes);
}

// --- value files ---

fs::path Save::file_for(const std::string& name, const fs::path& dir) const {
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
    bool refused = false;
    Value value = AtomicFile::load_value(file, &error, &damaged, &refused);
    if (damaged) damaged_[path_to_utf8(file)] = error;
    if (refused) report_unreadable(file, error);
    return value;
}

bool Save::__save_database(const std::string& name, const Value& value, const fs::path& dir) const {
    fs::path file = file_for(name, dir);
    if (file.empty()) return false;
    std::string error;
    if (auto it = unreadable_.find(path_to_utf8(file)); it != unreadable_.end()) {
        // Whatever it holds may still be good: it is never written over in
        // the run that could not read it.
        dwarn(path_to_utf8(file) + " could not be read in this run, so it is not written over; its values are kept "
              "in memory until the game closes.");
        return false;
    }
    if (auto it = damaged_.find(path_to_utf8(file)); it != damaged_.end()) {
        std::string why = it->second;
        std::error_code ec;
        if (fs::exists(fs::symlink_status(file, ec))) {
            std::string move_error;
            fs::path aside = AtomicFile::move_aside_damaged(file, &move_error);
            if (aside.empty()) {
                // Still damaged and still there: the next save tries the
                // move again rather than write over what it could not keep.
                dwarn(why + " " + move_error + " It is left as it is and not written over.");
                report_write_failure(file, move_error + " It is left as it is and not written over.");
                return false;
            }
            damaged_.erase(it);
            dwarn(why + " It was moved aside to " + path_to_utf8(aside) + " and the file is written afresh; the old content "
                  "can be recovered from there.");
        } else {
            damaged_.erase(it);
        }
    }
    if (AtomicFile::store_value(file, value, &error)) {
        told_ok(path_to_utf8(file));
        return true;
    }
    dwarn(error);
    report_write_failure(file, error);
    return false;
}

bool Save::path_exists(const fs::path& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    if (path.is_absolute()) return fs::exists(path, ec);
    std::string id = path.generic_string();
    return Resources::exists(id) || SceneRegistry::instance().exists(id);
}

fs::path Save::get_save_path(const std::string& name) const { return file_for(name, {}); }

// --- seen-scene counters ---

bool Save::update_scenes(const std::string& scene_key) {
    // Setting an existing key keeps its place, so the table stays in the
    // order in which scenes were first started.
    scenes.set(scene_key, count_plus_one(scenes.get(scene_key)));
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
    data.set("progress", Value::dict());
    data.set("savetitle", get_timestamp());
    const std::string& name = slot_or_current(slot);
    // The old game's picture and damage go with it; the new one counts its
    // time from here.
    forget_slot(name);
    played_ = 0;
    counting_ = true;
    __save_database(name, data);
}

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
    if (counting_ && slot == save_name) data.set(TIME_PLAYED, static_cast<std::int64_t>(std::floor(played_)));
    if (!__save_database(slot, data)) return false;
    if (slot == save_name) pictures_->request(picture_path(slot), shown_screen());
    return true;
}

bool Save::update_save(const std::string& slot) {
    if (has_slot_data()) data.set("savetitle", get_timestamp());
    return write_slot(slot_or_current(slot));
}

bool Save::update_save_min(const std::string& slot) { return write_slot(slot_or_current(slot)); }

bool Save::load_save(const std::string& slot) {
    const std::string& name = slot_or_current(slot);
    Value stored = __load_database(name);
    if (!stored.is_dict()) {
        if (!stored.is_null()) dwarn(name + ".dat holds no save data (not a dictionary); it was not loaded.");
        return false;
    }
    if (!stored.get("progress").is_dict()) {
        dwarn(name + ".dat holds no \"progress\" dictionary, so the game could never save into it; the slot is "
              "treated as empty.");
        return false;
    }
    data = stored.deep_copy();
    // A slot saved before time was counted shows no figure rather than a
    // wrong one.
    const Value* played = data.find(TIME_PLAYED);
    counting_ = played && played->is_int() && played->as_int() >= 0;
    played_ = counting_ ? static_cast<double>(played->as_int()) : 0;
    return true;
}

Value Save::get_save(bool deep) const {
    if (deep) return data.deep_copy();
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

// --- slots as the panel shows them ---

std::optional<Save::Stamp> Save::parse_timestamp(const std::string& text) {
    static constexpr std::array<const char*, 12> MONTHS = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    Stamp stamp;
    auto month = std::find(MONTHS.begin(), MONTHS.end(), text.substr(0, dash));
    if (month == MONTHS.end()) return std::nullopt;
    stamp.month = static_cast<int>(month - MONTHS.begin()) + 1;
    std::array<int*, 5> fields = {&stamp.day, &stamp.year, &stamp.hour, &stamp.minute, &stamp.second};
    std::array<int, 5> limits = {31, 9999, 23, 59, 60};
    std::size_t at = dash + 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::size_t end = i + 1 < fields.size() ? text.find('-', at) : text.size();
        if (end == std::string::npos || end == at || end - at > 4) return std::nullopt;
        int n = 0;
        for (std::size_t c = at; c < end; ++c) {
            if (text[c] < '0' || text[c] > '9') return std::nullopt;
            n = n * 10 + (text[c] - '0');
        }
        if (n > limits[i] || (i == 0 && n == 0)) return std::nullopt;
        *fields[i] = n;
        at = end + 1;
    }
    return stamp;
}

Save::SlotRead Save::read_slot(const std::string& slot) {
    SlotRead read;
    fs::path file = get_save_path(slot);
    if (file.empty()) return read;
    if (auto it = damaged_slots_.find(slot); it != damaged_slots_.end()) {
        read.state = SlotRead::State::Damaged;
        read.detail = it->second;
        return read;
    }
    std::string error;
    bool damaged = false;
    bool refused = false;
    Value stored = AtomicFile::load_value(file, &error, &damaged, &refused);
    if (refused) {
        report_unreadable(file, error);
        read.state = SlotRead::State::Unreadable;
        read.detail = with_file_names(error, file);
        return read;
    }
    // An empty dictionary is what the panel has always counted as empty.
    bool usable = stored.is_dict() && (stored.size() == 0 || stored.get("progress").is_dict());
    if (!damaged && (stored.is_null() || usable)) {
        if (stored.is_dict() && stored.size() > 0) {
            read.state = SlotRead::State::Filled;
            read.data = stored;
        }
        return read;
    }
    if (!damaged) error = path_to_utf8(file) + " holds no save data.";
    // Moved aside now, so nothing can write over it and the slot can be
    // started afresh.
    std::string move_error;
    fs::path aside = AtomicFile::move_aside_damaged(file, &move_error);
    damaged_.erase(path_to_utf8(file));
    std::string kept = aside.empty() ? std::string() : path_to_utf8(aside.filename());
    if (aside.empty()) {
        // Whatever writes there next must still move it aside first.
        damaged_[path_to_utf8(file)] = error;
        dwarn("Slot " + slot + " is damaged: " + error + " " + move_error + " It is left where it is.");
    } else {
        dwarn("Slot " + slot + " is damaged: " + error + " It was moved aside to " + path_to_utf8(aside) +
              ", where it can be recovered; the slot can be started afresh.");
    }
    damaged_slots_[slot] = kept;
    read.state = SlotRead::State::Damaged;
    read.detail = kept;
    return read;
}

std::string Save::newest_slot() {
    std::string newest;
    Stamp best;
    bool have = false;
    for (int i = 1; i <= SLOT_COUNT; ++i) {
        std::string slot = save_prefix + std::to_string(i);
        SlotRead read = read_slot(slot);
        if (read.state != SlotRead::State::Filled || !read.data.get("progress").is_dict()) continue;
        const Value* title = read.data.find("savetitle");
        std::optional<Stamp> stamp = title && title->is_string() ? parse_timestamp(title->as_string()) : std::nullopt;
        // A slot whose time cannot be read still counts, as the oldest.
        Stamp at = stamp.value_or(Stamp{});
        if (!have || at.key() > best.key()) {
            newest = slot;
            best = at;
            have = true;
        }
    }
    return newest;
}

bool Save::copy_slot(const std::string& target) {
    if (!has_slot_data() || target == save_name) return false;
    fs::path to = get_save_path(target);
    if (to.empty()) return false;
    Value copy = data.deep_copy();
    copy.set("savetitle", get_timestamp());
    if (counting_) copy.set(TIME_PLAYED, static_cast<std::int64_t>(std::floor(played_)));
    damaged_slots_.erase(target);
    if (!__save_database(target, copy)) return false;
    // The picture of the slot in use, once any write of it has landed.
    fs::path from_picture = picture_path(save_name);
    fs::path to_picture = picture_path(target);
    pictures_->take_now();
    pictures_->cancel(from_picture);
    pictures_->cancel(to_picture);
    SlotPictures::Failures failures;
    pictures_->finish(&failures);
    take_picture_results(failures);
    std::error_code ec;
    auto bytes = AtomicFile::read_all(from_picture, nullptr, 4u << 20);
    std::string error;
    if (!bytes) {
        fs::remove(to_picture, ec);
    } else if (!AtomicFile::write_atomic(to_picture, *bytes, &error)) {
        dwarn(error);
        report_write_failure(to_picture, error);
    }
    return true;
}

void Save::forget_slot(const std::string& slot) {
    damaged_slots_.erase(slot);
    fs::path picture = picture_path(slot);
    if (picture.empty()) return;
    pictures_->cancel(picture);
    std::error_code ec;
    fs::remove(picture, ec);
}

const void* Save::shown_screen() const { return tree() ? tree()->current_scene() : nullptr; }

fs::path Save::picture_path(const std::string& slot) const {
    fs::path file = get_save_path(slot);
    if (file.empty()) return {};
    return file.parent_path() / path_from_utf8(slot + ".png");
}

void Save::take_picture_now() {
    SlotPictures::Failures failures;
    pictures_->take_now(&failures);
    take_picture_results(failures);
}

void Save::take_picture_results(SlotPictures::Failures& failures) const {
    for (const SlotPictures::Failure& f : failures) {
        dwarn(f.error);
        report_write_failure(f.file, f.error);
    }
    failures.clear();
}

// --- time played ---

std::optional<double> Save::time_played() const {
    if (!counting_ || !has_slot_data()) return std::nullopt;
    return played_;
}

bool Save::counts_time() const {
    if (!counting_ || !has_slot_data()) return false;
    SceneTree* t = tree();
    if (!t) return false;
    const std::string& screen = t->current_scene_id();
    return std::any_of(PLAY_SCREENS.begin(), PLAY_SCREENS.end(), [&](const char* id) { return screen == id; });
}

void Save::count_time(double seconds, double wall) {
    if (!counts_time()) return;
    // Headless runs step faster than the clock; a window that slept
    // between frames stepped less than the clock went. The longer of the
    // two is what went by, unless the player was plainly away.
    double gone = std::max(seconds, wall);
    if (gone > AWAY_SECONDS) gone = seconds;
    played_ += std::max(0.0, gone);
}

void Save::_process(double delta) {
    double now = wall_seconds();
    double wall = last_wall_ < 0 ? 0 : now - last_wall_;
    last_wall_ = now;
    count_time(delta, wall);
    SlotPictures::Failures failures;
    pictures_->step(&failures, shown_screen());
    take_picture_results(failures);
}

// --- problems for the player ---

void Save::set_problem_sink(std::function<void(const FileProblem&)> sink) {
    problem_sink_ = std::move(sink);
    if (!problem_sink_) return;
    std::vector<FileProblem> waiting;
    waiting.swap(untold_);
    for (const FileProblem& p : waiting) problem_sink_(p);
}

bool Save::is_unreadable(const std::string& name) const {
    fs::path file = get_save_path(name);
    return !file.empty() && unreadable_.count(path_to_utf8(file)) != 0;
}

void Save::tell(const std::string& file_key, const std::string& kind, const std::string& title,
               const std::string& text) const {
    if (!told_.emplace(kind, file_key).second) return;
    FileProblem problem{title, text};
    if (problem_sink_)
        problem_sink_(problem);
    else
        untold_.push_back(std::move(problem));
}

void Save::told_ok(const std::string& file_key) const {
    // Once a file writes again, a later failure is news again.
    for (auto it = told_.begin(); it != told_.end();)
        it = it->second == file_key ? told_.erase(it) : std::next(it);
}

void Save::report_unreadable(const fs::path& file, const std::string& error) const {
    std::string key = path_to_utf8(file);
    unreadable_.emplace(key, error);
    dwarn(error + " It is left as it is; its values are kept in memory for this run.");
    // Each file left alone is named: the player may want to mend each.
    tell(key, key + "\n" + error, "Cannot read " + path_to_utf8(file.filename()),
         with_file_names(error, file) + " The file is left as it is; this run keeps its values in memory.");
}

void Save::report_write_failure(const fs::path& file, const std::string& error) const {
    // One kind of failure (a full disk, a folder that refuses files) is told
    // once, naming the file it struck first, however many files it strikes.
    std::string text = with_file_names(error, file);
    std::string kind = text;
    const std::string name = path_to_utf8(file.filename());
    if (!name.empty())
        for (std::size_t at = kind.find(name); at != std::string::npos; at = kind.find(name, at + 1))
            kind.replace(at, name.size(), "*");
    tell(path_to_utf8(file), kind, "Not saved: " + name, text + " The game goes on.");
}

}  // namespace qm
