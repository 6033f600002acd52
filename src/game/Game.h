#pragma once
// The office screen game/Game, where the night at the lending office is
// played. It finds the current week and sends the player to the week's
// intro or ending when they are due, plays the welcome of the first night,
// brings the clients in one at a time, walks each client's encounter stages
// (story scenes, the loan pad, the interest slider and the question lists),
// routes every scene outcome, records the player's decisions in the client's
// target record, hands cutscenes to the embedded CutsceneManager and, at the
// end of an encounter, hands the client's ending to game/SceneManager.
// Each start of the screen serves at most one client.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/OfficeState.h"
#include "platform/controls/Control.h"
#include "platform/files/Value.h"

namespace qm {

class AnimatedSprite;
class AnimationPlayer;
class AudioPlayer;
class Button;
class CanvasItem;
class ChoiceButton;
class Choice;
class Choices;
class ContentParser;
class Encounters;
class GameCalendar;
class Ledger;
class HUD;
struct InputEvent;
class Interest;
class LeaveConfirm;
class Loan;
class Notice;
class PauseMenu;
class SceneManager;
class StoryManager;
class StoryPlayer;
class Table;
class Timer;
class Tween;

class Shadows;

class Game : public Control, public OfficeState {
public:
    static constexpr const char* SCENE_ID = "game/Game";
    // Seconds before the welcome of the first night begins, and between
    // two looks of the idle timer for a free office.
    static constexpr double INTRO2_WAIT = 2.0;
    static constexpr double IDLE_PERIOD = 3.0;
    // Longer than the money animations, so the running budget is stored
    // before the screen changes.
    static constexpr double FADE_OUT_LENGTH = 2.0;
    // Half-width of the "near the target" band of amounts.
    static constexpr std::int64_t BAND = 100;

    Game();
    ~Game() override;

    // The outcomes that end a question phase at once.
    static const std::vector<std::string>& hide_default_buttons();
    // The button label of a question topic: words in title case.
    static std::string title_case(const std::string& topic);
    // The caption a question button shows: the writer's caption for the
    // topic where the name plates give one ("dont_say" reads "Don't Say"),
    // else the topic in title case.
    static std::string button_caption(const std::string& topic);
    // The amount-band scene a confirmed amount leads to.
    static std::string amount_band(const std::string& client, std::int64_t amount, std::int64_t target);
    static std::string interest_band(const std::string& client, double value);

    bool skip = false;
    Value active_key;
    Value current_character;
    Value current_encounter;
    Value current_speaker;
    bool cutscene_active = false;
    Value cutscene_scene;
    AnimatedSprite* CHARACTER_FACE = nullptr;

    StoryPlayer* STORY = nullptr;
    StoryManager* STORYMANAGER = nullptr;
    ContentParser* PARSER = nullptr;
    Tween* CONTENT_TWEEN = nullptr;
    Encounters* ENC = nullptr;
    Choices* CHOICES = nullptr;
    Loan* LOAN = nullptr;
    Interest* INTEREST = nullptr;
    HUD* HUD_ = nullptr;
    Notice* NOTICE = nullptr;
    GameCalendar* CALENDAR = nullptr;
    Ledger* LEDGER = nullptr;
    Table* TABLE = nullptr;
    AnimatedSprite* PLAYER_FACE = nullptr;
    SceneManager* CUTSCENE = nullptr;
    PauseMenu* PAUSE = nullptr;
    LeaveConfirm* LEAVE = nullptr;

    // The question a player who leaves the office now is asked first, in
    // one line, saying what leaving costs: "" between clients, when leaving
    // costs nothing. The Menu button asks it; so may anything else that
    // takes the player out of the office.
    std::string leave_warning() const;

    // --- the shift (start, arrivals, faces, cutscenes, the end) ---
    void initialize_encounter(const Value& override_client = Value());
    void spawn_character(const std::string& client);
    void face_updates(bool active = true);
    void start_cutscene(const std::string& key);
    void end_cutscene();
    bool check_true_week_ending();
    void ending_scene();

    // --- the stage machine ---
    void proceed_encounter(const Value& override_stage = Value());
    void start_scene(const std::string& key);
    void object_scene(const std::string& name) override;
    // Starts the object, true when the office was free to.
    bool try_object_scene(const std::string& name);
    // The scene keys of a stage's question group, in table order, the
    // "_choice" keys left out.
    std::vector<std::string> question_keys(const std::string& stage_key) const;

    void _on_StoryPlayer_story_start(const std::string& key);
    void _on_StoryPlayer_story_done(const std::string& outcome, bool override_flag = false);
    void _on_Choice_clicked(ChoiceButton* button);
    void _on_StoryChoices_shown();
    void _on_StoryChoice_clicked(Choice* button);
    void _on_Loan_confirmed(std::int64_t amount);
    void _on_Interest_confirmed(double value);
    void _on_Speaker_detected(const std::optional<std::string>& speaker, ContentParser* parser);
    void _on_Notice_confirmed(const Value& code);
    void _on_HUD_tween_done();
    void _on_HUD_Anim_animation_finished(const std::string& name);
    void _on_Cutscene_trans_finished(const std::string& name);
    void _on_SceneManager_story_update(bool state, const std::string& key);
    void _on_IdleTimer_timeout();
    void _on_Intro2Timer_timeout();
    void _on_Key_pressed_sfx();
    void _on_Menu_pressed();
    void _on_LeaveConfirm_leave();
    void _on_LeaveConfirm_stay();
    // A click or a turn of the wheel on the cover while a scene plays.
    void _on_blocker_gui_input(InputEvent& event);
    void _on_Restart_pressed();
    void _on_Debug_pressed();
    void _on_Game_bgm();

    // The record of the week being played (shared with the save data).
    Value week_record() const;

protected:
    void _ready() override;
    void _process(double delta) override;
    // Esc closes the calendar; Esc or Start with no panel open holds the
    // office under the pause menu.
    void _unhandled_input(InputEvent& event) override;

private:
    void build();
    void build_backdrop();
    void open_question_list(const std::string& stage_key);
    void set_control_visible(const char* path, bool on);
    std::string client() const;
    void change_screen_now(const std::string& scene_id);
    // Takes a confirmed loan off the stored budget and saves, at once.
    void settle_loan(std::int64_t amount);
    // Shows the settled loan leaving the budget on the display, once.
    void pay_out();
    void start_welcome();
    // The room may be looked at: nothing plays, and either no client is
    // present or the client waits on a question list.
    bool room_free() const;
    bool client_waits_on_list() const;

    CanvasItem* BACKGROUND = nullptr;
    Control* CREATURE = nullptr;
    Shadows* SHADOWS = nullptr;
    Control* BLOCKER = nullptr;
    Control* RESPONSE = nullptr;
    Button* MENU = nullptr;
    Timer* INTRO2_TIMER = nullptr;
    Timer* IDLE_TIMER = nullptr;
    AnimationPlayer* ENTRANCE = nullptr;
    AnimationPlayer* ANIMS1 = nullptr;
    AnimationPlayer* HUD_ANIM = nullptr;
    AnimationPlayer* CUTSCENE_ANIM = nullptr;
    AudioPlayer* KEYSFX = nullptr;
    bool leaving_ = false;
    bool ending_ = false;
    // The welcome of the first night is still to play before any client.
    bool welcome_due_ = false;
    // Its time came while the player was looking at something.
    bool welcome_waiting_ = false;
    // The client's question list is put away while an object is looked at.
    bool list_waiting_ = false;
    // A loan confirmed in this encounter, off the stored budget but still
    // on the display until the encounter ends.
    std::int64_t unshown_loan_ = 0;
};

}  // namespace qm
