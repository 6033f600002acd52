#pragma once
// Game-wide state that outlives a screen: the settings and their file, money
// on show, the current week and client, hand-over fields between screens,
// the progress counters inside the save data, the special-endings lookup,
// the money format, the faded change of screen, screenshots and the cursor.
// Children: CL (a layer above every screen with CL/Notification and the fade
// CL/Anim), Achievements, Label (the path label). Reachable as /root/Globals
// or Globals::get().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "story/SceneKeys.h"
#include "platform/base/Signal.h"
#include "platform/scene/Node.h"
#include "platform/files/Value.h"

namespace qm {

class Achievements;
class Notification;
class AnimationPlayer;
class CanvasLayer;
class GlobalFade;
class Label;

class Globals : public Node {
public:
    // The canvas layer of CL: above every screen.
    static constexpr int CL_LAYER = 100;
    static constexpr const char* CURSOR = "assets/cursor.png";

    Globals();
    ~Globals() override;
    static Globals* get();
    // The week in play, or week 1 with a developer message naming `who`
    // when the game's services are not running.
    static int week_in_play(std::string_view who);

    // Replaces the building of the children CL/Notification and Achievements
    // in every Globals made afterwards: the factory runs in the constructor,
    // once CL and CL/Anim exist, and sets NOTIFY and ACHIEVEMENTS itself (or
    // leaves them null, which makes notify and update_progress do nothing).
    // An empty factory restores the usual children.
    using ChildFactory = std::function<void(Globals&)>;
    static void set_child_factory(ChildFactory factory);

    // --- state (start values as the game defines them) ---
    std::string version = "v0.2.50d";
    bool SFW = false;
    bool PUBLIC = false;
    bool prototype = false;
    Value prototype_chararacter;  // client id or null
    bool developer_version = false;
    bool gallery_mode = false;
    // The main menu left for a screen of its list (the gallery, the
    // achievements, the prologue): coming back, it opens on the list.
    bool menu_list_on_return = false;
    Value current_scene;          // scene key or null
    double text_speed = 0.05;
    bool full_screen = false;
    // Reading settings beyond the basic ones: the dialogue text at 100, 125
    // or 150 per cent, and opaque high-contrast dialogue boxes.
    static constexpr std::int64_t TEXT_SIZES[] = {100, 125, 150};
    std::int64_t text_size = 100;
    bool solid_boxes = false;
    // One of TEXT_SIZES; anything else reads as 100.
    static std::int64_t valid_text_size(std::int64_t percent);
    // The Access page: every aid off by default, so the game looks and
    // sounds as it always did until the player asks. Stored in config.dat
    // beside the settings above; a file without them loads as before.
    struct Access {
        bool self_voicing = false;   // the game reads itself aloud
        bool reading_font = false;   // OpenDyslexic for dialogue and panels
        std::int64_t line_spacing = 100;  // one of LINE_SPACINGS, per cent
        bool reduce_motion = false;  // no drift, shake, slide or flicker
        bool captions = false;       // a caption for every sound and piece of music
        double auto_wait = 1.0;      // auto-advance's wait, AUTO_WAIT_MIN to AUTO_WAIT_MAX times
        std::int64_t box_opacity = 100;  // the dialogue boxes' opacity, BOX_OPACITY_MIN to 100 per cent
        bool operator==(const Access&) const = default;
    };
    static constexpr std::int64_t LINE_SPACINGS[] = {100, 125, 150};
    static constexpr double AUTO_WAIT_MIN = 0.5, AUTO_WAIT_MAX = 3.0;
    static constexpr std::int64_t BOX_OPACITY_MIN = 30;
    Access access;
    // Reduced motion as the screens ask for it: no camera moves, rain,
    // flicker, shake or slide, and fades of REDUCED_FADE_SECONDS. Animations
    // still run their whole length, so whatever waits on their end gets it.
    static bool motion_reduced();
    static constexpr double REDUCED_FADE_SECONDS = 0.15;
    // The speed at which a fade of `seconds` plays under the setting.
    static double fade_speed(double seconds);
    // Fired after the settings were applied (update_settings), so what
    // shows them (fonts, voice, boxes) follows at once.
    Signal<> settings_applied;
    // The reading face and the voice as the settings say; update_settings
    // and the start call it.
    void apply_access() const;
    Value audio_data = Value::dict();
    int week = 1;
    const std::string currency = "₱";
    std::int64_t budget = 245800;
    std::int64_t new_budget = 0;
    // The office's loans total before this slot lent anything; the office
    // adds what the slot in use has lent (Encounters::lent_so_far).
    static constexpr std::int64_t LOANS_START = 1923529;
    std::int64_t loans = LOANS_START;
    Value names = Value::dict();       // speaker tag → display name
    Value captions = Value::dict();    // question topic → button caption, where the key reads badly
    // The caption the writer gave `topic`, or `fallback` when there is none.
    std::string caption_of(const std::string& topic, const std::string& fallback) const;
    Value true_names = Value::dict();  // "CUSTOMER1" … → full name
    std::string active_monster = "monster1";
    Value temp_scene;
    Value temp_comp_index;
    Value temp_post_end_scenes;
    Value story_keys = Value::array();
    const std::string cutscene{scene_keys::CUTSCENE_PREFIX};
    Value next_scene;

    CanvasLayer* CL = nullptr;
    Notification* NOTIFY = nullptr;
    AnimationPlayer* ANIM = nullptr;
    Achievements* ACHIEVEMENTS = nullptr;
    Label* LABEL = nullptr;

    // --- operations ---
    void change_scene(const std::string& scene_id);
    // What a screen does to leave for another: the faded change when the
    // game-wide state runs, or at once on the screen's own tree without it
    // (a screen built alone in a test).
    static void leave_for(Node& from, const std::string& scene_id);
    std::string get_special_endings(const std::string& outcome);
    void save_progress(int week, const std::string& client, const std::string& scene_key);
    bool has_progress(int week, const std::string& client, const std::string& scene_key) const;
    static std::string number_format(std::int64_t n);
    void load_settings();
    Value get_setting() const;
    void update_settings();
    void default_settings();
    void screenshot();
    void notify(const std::string& text, const Value& title = Value(), const std::string& animation = "",
                const std::string& icon = "");
    void update_progress(const std::string& achievement_key);

    // The file the last screenshot went to (empty before the first one).
    const std::string& last_screenshot() const { return last_screenshot_; }

protected:
    void _enter_tree() override;
    void _unhandled_input(InputEvent& event) override;

private:
    void start_up();
    void fill_true_names();
    // The writer's name plates and captions (data/story/NamePlates.txt).
    void fill_name_plates();
    void apply_full_screen() const;
    void _on_Anim_animation_finished(const std::string& name);
    void _on_Anim_animation_started(const std::string& name);

    GlobalFade* fade_ = nullptr;
    bool started_ = false;
    std::string last_screenshot_;
};

}  // namespace qm
