/*
 * Holds the state that outlives a screen and drives the services around it. The first entry into
 * the tree runs start_up, which fills the name tables, lets the save store report file problems,
 * then loads and applies the settings. A change of screen is a chain of signals: change_scene
 * stores the target and darkens the sheet, the end of "outro" starts "intro", and the start of
 * "intro" makes the switch. Settings are plain fields until update_settings writes and applies
 * them. Progress counters live in the save data, where save_progress raises them and
 * get_special_endings consults them.
 */
#include "services/Globals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "diagnostics/Debug.h"
#include "story/NamePlates.h"
#include "story/Roster.h"
#include "story/StoryTable.h"
#include "services/Achievements.h"
#include "services/Captions.h"
#include "services/GlobalFade.h"
#include "services/Notification.h"
#include "services/SelfVoicing.h"
#include "platform/app/App.h"
#include "platform/draw/CanvasItem.h"
#include "platform/draw/Cursor.h"
#include "platform/draw/FontCache.h"
#include "platform/input/InputMap.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextControl.h"
#include "platform/files/OS.h"
#include "platform/files/Resources.h"
#include "platform/scene/SceneTree.h"
#include "platform/files/UserDir.h"
#include "services/Save.h"
#include "platform/files/Portable.h"

namespace qm {

namespace {

// The Globals built last; the destructor clears it only while it still points at the object being
// destroyed.
Globals* instance = nullptr;

// A static inside the function is built on first use, so a factory can be set before any Globals
// exists.
Globals::ChildFactory& child_factory() {
    static Globals::ChildFactory factory;
    return factory;
}

// An outcome that is replaced by another ending when every prerequisite scene
// has progress for the client at the desk in the current week.
struct SpecialEnding {
    const char* outcome;
    std::vector<const char*> prerequisites;
    const char* replacement;
};

const std::vector<SpecialEnding>& special_endings() {
    // The first row whose outcome matches decides, so a second row for the same outcome would not
    // be reached.
    static const std::vector<SpecialEnding> table = {
        {"customer3_final", {"customer3_collateral_yourself"}, "%%_customer3_end_s1_1"},
        {"customer3_end_s1_5", {"customer3_amount3_2b", "customer3_collateral_yourself"}, "customer3_end_s2_1"},
    };
    return table;
}

constexpr const char* UNNAMED_CLIENT = "CLIENT";
// A tag the story uses for a creature that never gives a name.
constexpr const char* NAMELESS_TAG = "MONSTER4";

// The cursor's tip, where the pointer really points.
constexpr int CURSOR_HOT_X = 1;
constexpr int CURSOR_HOT_Y = 1;

}  // namespace

Globals::Globals() : Node("Globals") {
    // Set before the children are built, so code that runs during their construction already gets
    // this object from get().
    instance = this;
    Debug::set_developer_flag(&developer_version);
    // Stands in until start_up rebuilds the table from the name plates.
    names = Value::dict({{"PLAYER", "YOU"}, {"GRANDMOTHER", "GRANDMOTHER"}});

    CL = add<CanvasLayer>("CL", CL_LAYER);
    fade_ = CL->add<GlobalFade>();
    ANIM = fade_;
    // These two connections carry the whole change of screen; without the first the sheet would
    // stay black after "outro", without the second the old screen would come back.
    fade_->animation_finished.connect(this, [this](const std::string& name) { _on_Anim_animation_finished(name); });
    fade_->animation_started.connect(this, [this](const std::string& name) { _on_Anim_animation_started(name); });

    LABEL = add<Label>("Label");
    add<SelfVoicing>();
    CL->add<Captions>();
    LABEL->hide();

    if (child_factory()) {
        child_factory()(*this);
    } else {
        NOTIFY = CL->add<Notification>();
        ACHIEVEMENTS = add<Achievements>();
    }
}

Globals::~Globals() {
    // The sink set in start_up captures this object, so it must be gone before the object is.
    if (Save* save = Save::get()) save->set_problem_sink({});
    // When a newer Globals has taken over, the developer flag already points into that one and
    // must stay.
    if (instance == this) {
        instance = nullptr;
        Debug::set_developer_flag(nullptr);
    }
}

Globals* Globals::get() { return instance; }

int Globals::week_in_play(std::string_view who) {
    if (instance) return instance->week;
    missing_singleton("Globals", who, "week 1");
    return 1;
}

void Globals::set_child_factory(ChildFactory factory) { child_factory() = std::move(factory); }

// --- start-up ---

void Globals::_enter_tree() {
    // Entering the tree a second time must not load the settings again, which would overwrite
    // values changed in memory since.
    if (started_) return;
    started_ = true;
    start_up();
}

void Globals::start_up() {
    fill_true_names();
    fill_name_plates();
    // A file that cannot be written or read is told on screen, above every
    // screen, and the game goes on.
    if (Save* save = Save::get())
        save->set_problem_sink([this](const Save::FileProblem& problem) {
            notify(problem.text, problem.title, Notification::LONG_ANIM, "");
        });
    // Comes after the sink is set, so a problem with the settings file can already be shown, and
    // before the two apply calls, which read the loaded fields.
    load_settings();
    apply_access();
    // --fullscreen wins over the stored setting for this run.
    if (App* app = App::current(); app && app->options().fullscreen_forced) full_screen = true;
    apply_full_screen();
    // Without a running game (unit tests) there is no pointer to dress.
    if (App::current()) Cursor::set_image(CURSOR, CURSOR_HOT_X, CURSOR_HOT_Y);
    std::error_code ec;
    // With an error code, absolute reports failure instead of throwing; the label then shows the
    // directory as it was given.
    std::filesystem::path resources = std::filesystem::absolute(Resources::dir(), ec);
    LABEL->set_text(path_to_utf8((ec ? Resources::dir() : resources).lexically_normal()));
}

void Globals::fill_true_names() {
    std::string error;
    std::map<std::string, std::string> by_tag;  // sorted, so the table reads CUSTOMER1 … MONSTER4
    for (int week = 1; week <= Roster::MAX_WEEKS; ++week) {
        auto roster = Roster::for_week(week, &error);
        if (!roster) {
            // Only a missing first week is worth a warning; a later week that cannot be read is
            // skipped, and the loop still tries the ones after it.
            if (week == 1) dwarn("The clients' full names could not be read: " + error + ". Clients are shown as CLIENT.");
            continue;
        }
        // emplace keeps the first entry for a tag, so a client who appears in weeks 1 and 3 keeps
        // the name from week 1.
        for (const RosterClient& client : roster->clients()) by_tag.emplace(client.tag, client.name);
    }
    // Assignment, unlike emplace, replaces whatever name a roster gave this tag.
    by_tag[NAMELESS_TAG] = UNNAMED_CLIENT;
    true_names = Value::dict();
    for (const auto& [tag, name] : by_tag) true_names.set(tag, name.empty() ? Value(UNNAMED_CLIENT) : Value(name));
}

void Globals::fill_name_plates() {
    NamePlatesRead read = load_name_plates(Resources::path(std::string("story/") + NamePlates::FILE_NAME));
    if (!read.ok()) dwarn("The name plates could not be read: " + read.error.to_string() + ". Speakers show their tags.");
    // Both tables start afresh, so after a failed read captions is empty and names holds just the
    // two rows set at the end.
    names = Value::dict();
    captions = Value::dict();
    if (read.ok()) {
        for (const auto& [tag, shown] : read.plates->plates) names.set(tag, shown);
        for (const auto& [topic, caption] : read.plates->captions) captions.set(topic, caption);
    }
    // The game's own rows, whatever the file says.
    names.set("PLAYER", "YOU");
    names.set("GRANDMOTHER", "GRANDMOTHER");
}

std::string Globals::caption_of(const std::string& topic, const std::string& fallback) const {
    // A missing topic and an entry that is not text both lead to the fallback.
    if (const Value* caption = captions.find(topic); caption && caption->is_string()) return caption->as_string();
    return fallback;
}

void Globals::apply_full_screen() const {
    if (App* app = App::current()) app->set_fullscreen(full_screen);
}

// --- faded change of screen ---

void Globals::leave_for(Node& from, const std::string& scene_id) {
    if (Globals* globals = get())
        globals->change_scene(scene_id);
    else if (SceneTree* t = from.tree())
        t->change_scene(scene_id);
}

void Globals::change_scene(const std::string& scene_id) {
    // A second call before the switch only changes where the switch goes.
    next_scene = scene_id;
    // Returns at once; the switch happens later, when "intro" starts. If a previous "intro" is
    // still lifting at darkness 0.25, "outro" takes up from there, at 0.1 of its 0.4 seconds.
    fade_->fade_out();
}

void Globals::_on_Anim_animation_finished(const std::string& name) {
    // Playing "intro" here is what leads to the switch, at the moment the sheet is fully black.
    // The end of "intro" itself matches nothing, so the chain stops there.
    if (name == "outro") fade_->play("intro");
}

void Globals::_on_Anim_animation_started(const std::string& name) {
    // next_scene is null until the first change is asked for, and it is not cleared after a
    // switch.
    if (name != "intro" || !next_scene.is_string() || !tree()) return;
    // A failed switch is only logged; the sheet lifts all the same, so the player is not left in
    // the dark.
    if (!tree()->change_scene(next_scene.as_string())) dwarn(tree()->last_error());
}

// --- progress counters and special endings ---

void Globals::save_progress(int week_number, const std::string& client, const std::string& scene_key) {
    // Counters are nested as progress, week, client, scene. The week and client levels are created
    // when missing, but "progress" itself must already be a dict or nothing is counted. Nothing is
    // written back to save->data at the end, so the method depends on a dict taken out of another
    // still referring to the same contents.
    Save* save = Save::get();
    if (!save || !save->has_slot_data()) return;
    Value progress = save->data.get("progress");
    if (!progress.is_dict()) return;
    Value week_counters = progress.get(week_number);
    if (!week_counters.is_dict()) {
        week_counters = Value::dict();
        progress.set(week_number, week_counters);
    }
    Value client_counters = week_counters.get(client);
    if (!client_counters.is_dict()) {
        client_counters = Value::dict();
        week_counters.set(client, client_counters);
    }
    client_counters.set(scene_key, count_plus_one(client_counters.get(scene_key)));
}

bool Globals::has_progress(int week_number, const std::string& client, const std::string& scene_key) const {
    Save* save = Save::get();
    if (!save) return false;
    // Walks the same levels as save_progress without creating any; a gap at any level means no
    // progress.
    const Value* progress = save->data.find("progress");
    const Value* week_counters = progress ? progress->find(week_number) : nullptr;
    const Value* client_counters = week_counters ? week_counters->find(client) : nullptr;
    const Value* count = client_counters ? client_counters->find(scene_key) : nullptr;
    return count && count->as_int() > 0;
}

// Call this while week and active_monster still name the client whose story just ended, and after
// save_progress has counted the scenes. For "customer3_end_s1_5", counts of 1 and 2 for the two
// prerequisites give "customer3_end_s2_1"; if either is missing, the outcome comes back unchanged.
std::string Globals::get_special_endings(const std::string& outcome) {
    std::string result = outcome;
    for (const SpecialEnding& ending : special_endings()) {
        if (outcome != ending.outcome) continue;
        bool all = true;
        for (const char* scene : ending.prerequisites) all = all && has_progress(week, active_monster, scene);
        if (all) result = ending.replacement;
        break;
    }
    // Every outcome saves: this is how the game saves during play. Stories
    // played with no slot in use (the prologue from the menu) have nothing
    // to save, and are no reason for a warning.
    if (Save* save = Save::get(); save && save->has_slot_data()) save->save_game();
    return result;
}

// --- money ---

std::string Globals::number_format(std::int64_t n) {
    // The magnitude as unsigned, so the smallest 64-bit number has one too.
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::string digits = std::to_string(magnitude);
    std::string result;
    std::size_t taken = 0;
    // Builds the text from the last digit forward, with a comma before each digit that follows a
    // full group of three: 245800 grows through "800" and "5,800" to "245,800". The test for taken
    // > 0 keeps a comma from landing at the very end.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (taken > 0 && taken % 3 == 0) result.insert(result.begin(), ',');
        result.insert(result.begin(), *it);
        ++taken;
    }
    // The sign goes on last so that it is not counted as a digit: -100 gives "-100", not "-,100".
    return n < 0 ? "-" + result : result;
}

// --- settings ---

Value Globals::get_setting() const {
    // The keys must match those read by load_settings and read_access; one that differs would be
    // written but silently not loaded.
    return Value::dict({{"text_speed", text_speed},
                        {"full_screen", full_screen},
                        {"audio_data", audio_data},
                        {"text_size", text_size},
                        {"solid_boxes", solid_boxes},
                        {"self_voicing", access.self_voicing},
                        {"reading_font", access.reading_font},
                        {"line_spacing", access.line_spacing},
                        {"reduce_motion", access.reduce_motion},
                        {"captions", access.captions},
                        {"auto_wait", access.auto_wait},
                        {"box_opacity", access.box_opacity}});
}

namespace {

// Reads the Access settings that a file holds and sensible values only:
// a hand-edited or damaged entry keeps the setting as it was.
void read_access(const Value& settings, Globals::Access& a) {
    auto flag = [&](const char* key, bool& field) {
        if (const Value* v = settings.find(key); v && v->is_bool()) field = v->as_bool();
    };
    flag("self_voicing", a.self_voicing);
    flag("reading_font", a.reading_font);
    flag("reduce_motion", a.reduce_motion);
    flag("captions", a.captions);
    if (const Value* v = settings.find("line_spacing"); v && v->is_number()) {
        // Only an exact match is taken: 130 leaves the spacing as it was, whereas an unknown text
        // size falls back to 100.
        for (std::int64_t spacing : Globals::LINE_SPACINGS)
            if (spacing == v->as_int()) a.line_spacing = spacing;
    }
    // clamp would let a NaN through, hence the finite check first. A stored 10 becomes 3.0, while
    // an infinity is ignored.
    if (const Value* v = settings.find("auto_wait"); v && v->is_number() && std::isfinite(v->as_real()))
        a.auto_wait = std::clamp(v->as_real(), Globals::AUTO_WAIT_MIN, Globals::AUTO_WAIT_MAX);
    if (const Value* v = settings.find("box_opacity"); v && v->is_number())
        a.box_opacity = std::clamp<std::int64_t>(v->as_int(), Globals::BOX_OPACITY_MIN, 100);
}

void restyle_text(Node& node) {
    if (auto* text = dynamic_cast<TextControl*>(&node)) text->fonts_changed();
    for (const auto& child : node.children()) restyle_text(*child);
}

}  // namespace

bool Globals::motion_reduced() {
    const Globals* g = get();
    return g && g->access.reduce_motion;
}

double Globals::fade_speed(double seconds) {
    // The 0.4 second fades play at 0.4 / 0.15, about 2.67 times the speed, and so last 0.15
    // seconds. Fades that are already that short keep speed 1.
    return motion_reduced() && seconds > REDUCED_FADE_SECONDS ? seconds / REDUCED_FADE_SECONDS : 1.0;
}

void Globals::apply_access() const {
    // The face in use is kept by FontCache, so comparing with it spares the walk through the whole
    // tree when nothing changed.
    if (FontCache::reading_face() == access.reading_font) return;
    FontCache::set_reading_face(access.reading_font);
    // Text on show was measured in the other face.
    if (SceneTree* t = tree()) {
        if (t->root()) restyle_text(*t->root());
        t->request_redraw();
    }
}

void Globals::load_settings() {
    Save* save = Save::get();
    if (!save) return;
    Value settings = save->__load_database("config");
    // With no usable file, the present values are written out and read back. If that fails too,
    // the fields simply keep what they hold.
    if (!settings.is_dict()) {
        save->__save_database("config", get_setting());
        settings = save->__load_database("config");
        if (!settings.is_dict()) return;
    }
    // Each entry is checked by itself, so one that is missing or of the wrong type keeps its
    // present value and the rest still load.
    if (const Value* v = settings.find("text_speed"); v && v->is_number()) text_speed = v->as_real();
    if (const Value* v = settings.find("full_screen"); v && v->is_bool()) full_screen = v->as_bool();
    // Replaces the whole dict; volumes absent from the file are not merged in from the old one.
    if (const Value* v = settings.find("audio_data"); v && v->is_dict()) audio_data = *v;
    // Files written before these two settings existed simply lack them.
    if (const Value* v = settings.find("text_size"); v && v->is_number()) text_size = valid_text_size(v->as_int());
    if (const Value* v = settings.find("solid_boxes"); v && v->is_bool()) solid_boxes = v->as_bool();
    read_access(settings, access);
}

std::int64_t Globals::valid_text_size(std::int64_t percent) {
    for (std::int64_t size : TEXT_SIZES)
        if (size == percent) return size;
    return 100;
}

void Globals::update_settings() {
    // A settings file that cannot be written is told to the player (the
    // save store names the file and the reason, once): the settings hold
    // for this run all the same.
    if (Save* save = Save::get(); save && !save->__save_database("config", get_setting()))
        dwarn("The settings could not be written to config.dat; they hold until the game quits.");
    apply_full_screen();
    apply_access();
    // Emitted last, so listeners find the font face and window mode already applied.
    settings_applied.emit();
}

// Changes the fields only; nothing is saved or shown until update_settings runs.
void Globals::default_settings() {
    text_speed = 0.05;
    full_screen = false;
    audio_data = Value::dict({{"Master", 1.0}, {"background", 1.0}, {"effects", 1.0}});
    text_size = 100;
    solid_boxes = false;
    access = Access{};
}

// --- screenshots ---

void Globals::_unhandled_input(InputEvent& event) {
    if (!InputMap::instance().is_action_pressed(event, "screenshot")) return;
    event.handled = true;
    screenshot();
}

void Globals::screenshot() {
    App* app = App::current();
    if (!app) return;
    std::filesystem::path file = UserDir::file(std::to_string(OS::randi()) + ".png");
    if (file.empty()) return;
    // The capture comes back upright already.
    std::string error;
    // The path is recorded on success only, so a failed capture leaves the previous one in place.
    if (app->capture_png(path_to_utf8(file), &error))
        last_screenshot_ = path_to_utf8(file);
    else
        dwarn("The screenshot was not saved: " + error);
}

// --- achievements and notifications ---

void Globals::notify(const std::string& text, const Value& title, const std::string& animation,
                     const std::string& icon) {
    // NOTIFY is null when a child factory chose to leave it so.
    if (!NOTIFY) return;
    NOTIFY->show_notification(text, title, animation.empty() ? Notification::DEFAULT_ANIM : animation,
                              icon.empty() ? Notification::DEFAULT_ICON : icon);
}

void Globals::update_progress(const std::string& achievement_key) {
    if (ACHIEVEMENTS) ACHIEVEMENTS->update_achievements(achievement_key);
}

}  // namespace qm
