#include "game/Game.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "diagnostics/Debug.h"
#include "engine/Choice.h"
#include "engine/ContentManager.h"
#include "engine/ContentParser.h"
#include "story/Roster.h"
#include "story/SceneKeys.h"
#include "engine/StoryManager.h"
#include "engine/StoryPlayer.h"
#include "story/StoryTable.h"
#include "game/Encounters.h"
#include "services/Globals.h"
#include "game/Choices.h"
#include "game/HUD.h"
#include "game/Interest.h"
#include "game/LeaveConfirm.h"
#include "game/Ledger.h"
#include "game/Loan.h"
#include "game/Money.h"
#include "game/Notice.h"
#include "game/PauseMenu.h"
#include "platform/input/InputEvent.h"
#include "game/GameCalendar.h"
#include "game/SceneManager.h"
#include "game/Table.h"
#include "characters/Monster.h"
#include "game/Shadows.h"
#include "ui/ChoiceButton.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/files/OS.h"
#include "platform/files/Resources.h"
#include "platform/input/InputMap.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Timer.h"
#include "platform/scene/Tween.h"
#include "services/Save.h"
#include "services/Sound.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr const char* KEY_SOUND = "assets/audio/keysfx.wav";
constexpr const char* PLACEHOLDER_COLOR = "[color=#00d502]";
constexpr const char* PLAYER_TAG = "PLAYER";
constexpr Vec2 FIGURE_CENTRE{W / 2, 545};
constexpr const char* BACKDROP = "office/background.svg";

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string number_text(const Value& v) {
    if (v.is_int()) return std::to_string(v.as_int());
    if (v.is_real()) {
        double d = v.as_real();
        if (std::floor(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        std::string s = std::to_string(d);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    return v.is_null() ? "0" : v.to_text();
}

Globals* globals() { return Globals::get(); }

ColorRect* add_box(Node* parent, const char* name, Rect2 r, Color c, double radius = 0) {
    auto* box = parent->add<ColorRect>(name, c);
    box->set_rect(r);
    box->set_corner_radius(radius);
    box->set_mouse_filter(Control::MouseFilter::Ignore);
    return box;
}

}  // namespace

const std::vector<std::string>& Game::hide_default_buttons() {
    static const std::vector<std::string> outcomes = {"customer5_a_choice", "customer5_b_choice",
                                                      "customer5_a1_choice"};
    return outcomes;
}

std::string Game::title_case(const std::string& topic) {
    std::string out;
    bool word_start = true;
    bool pending_space = false;
    for (char raw : topic) {
        char c = raw == '_' ? ' ' : raw;
        if (c == ' ') {
            if (!out.empty()) pending_space = true;
            word_start = true;
            continue;
        }
        if (pending_space) {
            out += ' ';
            pending_space = false;
        }
        auto u = static_cast<unsigned char>(c);
        out += static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
        word_start = false;
    }
    return out;
}

std::string Game::button_caption(const std::string& topic) {
    std::string key = topic;
    while (!key.empty() && key.back() == ' ') key.pop_back();
    std::string shown = title_case(topic);
    if (Globals* globals = Globals::get()) return globals->caption_of(key, shown);
    return shown;
}

std::string Game::amount_band(const std::string& client, std::int64_t amount, std::int64_t target) {
    // Both edges of the "near the target" band belong to it, so every amount
    // leads somewhere.
    if (amount <= 0) return scene_keys::band(client, "amount", 0);
    if (amount < target - BAND) return scene_keys::band(client, "amount", 1);
    if (amount <= target + BAND) return scene_keys::band(client, "amount", 2);
    return scene_keys::band(client, "amount", 3);
}

std::string Game::interest_band(const std::string& client, double value) {
    if (value == 0) return scene_keys::band(client, "interest", 0);
    if (value > 5) return scene_keys::band(client, "interest", 2);
    return scene_keys::band(client, "interest", 1);
}

Game::Game() : Control("Game") {
    set_rect({0, 0, W, H});
    set_mouse_filter(MouseFilter::Ignore);
    build();
}

Game::~Game() = default;

// --- the layout ---

void Game::build_backdrop() {
    // The back wall, the street through the window and the door's recess.
    auto* background = add<Sprite>("Background", BACKDROP);
    background->set_centered(false);
    background->set_picture_size({W, H});
    BACKGROUND = background;
    // Passers-by on the sidewalk behind the window glass, under its frame;
    // they start and end out of sight on either side.
    auto shadows = Shadows::make({-40, 488}, {720, 488}, 2.5);
    shadows->set_window({{70, 110}, {540, 540}});
    shadows->get<CanvasItem>("Parent")->set_scale({0.7, 0.7});
    SHADOWS = static_cast<Shadows*>(add_child(std::move(shadows)));
}

void Game::build() {
    build_backdrop();

    CREATURE = add<Control>("Creature");
    CREATURE->set_rect({0, 0, W, H});
    CREATURE->set_mouse_filter(MouseFilter::Ignore);

    TABLE = add<Table>();
    PLAYER_FACE = TABLE->face();

    // Clicks on the room stop here while a scene plays or the pad is open;
    // while a scene plays they read on, as they do on every story screen.
    BLOCKER = add<Control>("blocker");
    BLOCKER->set_rect({0, 0, W, H});
    BLOCKER->set_mouse_filter(MouseFilter::Stop);
    BLOCKER->hide();
    BLOCKER->gui_input.connect(this, [this](InputEvent& e) { _on_blocker_gui_input(e); });

    STORY = add<StoryPlayer>();
    STORYMANAGER = STORY->STORYMANAGER;
    PARSER = STORYMANAGER->PARSER;
    CONTENT_TWEEN = PARSER->tween();

    RESPONSE = add<Control>("Response");
    RESPONSE->set_rect({0, 0, W, H});
    RESPONSE->set_mouse_filter(MouseFilter::Ignore);
    CHOICES = RESPONSE->add<Choices>();
    // The panels stand right of the client, clear of the dialogue boxes.
    CHOICES->set_position({W - Choices::SIZE.x - 70, 200});
    LOAN = RESPONSE->add<Loan>();
    LOAN->set_position({W - Loan::SIZE.x - 110, 130});
    INTEREST = RESPONSE->add<Interest>();
    INTEREST->set_position({W - Interest::SIZE.x - 90, 300});
    // No decision is on offer until a stage asks for one.
    CHOICES->hide();
    INTEREST->hide();

    CALENDAR = add<GameCalendar>();

    CUTSCENE = add<SceneManager>(true, "CutsceneManager");

    MENU = add<Button>("Menu", "Menu");
    MENU->set_rect({W - 220, 30, 180, 64});
    MENU->hide();

    // The night's ledger lies over the room; the notice still goes above it.
    LEDGER = add<Ledger>();
    LEDGER->closed.connect(this, [this] {
        if (current_scene.is_string() && current_scene.as_string() == Table::LEDGER_CODE) current_scene = Value();
    });

    HUD_ = add<HUD>();
    NOTICE = HUD_->notice();
    PAUSE = add<PauseMenu>();
    // Leaving through the pause menu costs what leaving through Menu does.
    PAUSE->leave_warning = [this] { return leave_warning(); };
    HUD_ANIM = HUD_->anim();
    CUTSCENE_ANIM = HUD_->cutscene_anim();
    // Over the money totals: the question is the one thing to answer.
    LEAVE = HUD_->add<LeaveConfirm>();
    LEAVE->leave.connect(this, [this] { _on_LeaveConfirm_leave(); });
    LEAVE->stay.connect(this, [this] { _on_LeaveConfirm_stay(); });

    auto* anims = add<Node>("Anims");
    ANIMS1 = anims->add<AnimationPlayer>("Anims1");
    {
        // The pad shakes and flashes red when the amount is over the budget.
        Animation& fail = ANIMS1->add_animation("loan_fail", 0.45);
        Loan* loan = LOAN;
        Vec2 home = LOAN->position();
        fail.track([loan, home](double x) { loan->set_position({home.x + (Globals::motion_reduced() ? 0 : x), home.y}); },
                   {{0, 0}, {0.07, -18}, {0.15, 16}, {0.23, -12}, {0.31, 8}, {0.38, -4}, {0.45, 0}});
        fail.track_color([loan](Color c) { loan->set_modulate(c); },
                         {{0, {1, 0.45, 0.45}}, {0.45, {1, 1, 1}}});
    }

    ENTRANCE = add<AnimationPlayer>("Entrance");
    {
        // The client steps in from the side and out of the dark.
        Animation& in = ENTRANCE->add_animation("Entrance", 0.6);
        Control* creature = CREATURE;
        in.track([creature](double x) { creature->set_position({Globals::motion_reduced() ? 0 : x, 0}); },
                 {{0, 120}, {0.6, 0}});
        in.track_color([creature](Color c) { creature->set_modulate(c); }, {{0, {1, 1, 1, 0}}, {0.6, {1, 1, 1, 1}}});
    }

    INTRO2_TIMER = add<Timer>("Intro2Timer", INTRO2_WAIT, true);
    IDLE_TIMER = add<Timer>("IdleTimer", IDLE_PERIOD, false);

    KEYSFX = add<AudioPlayer>("Keysfx");
    KEYSFX->set_bus("effects");
    if (Resources::exists(KEY_SOUND)) KEYSFX->set_stream(KEY_SOUND);

    ENC = add<Encounters>();

    auto* restart = add<Button>("Restart", "Restart");
    restart->set_rect({W - 580, 30, 160, 64});
    auto* debug = add<Button>("Debug", "Debug");
    debug->set_rect({W - 400, 30, 160, 64});
    bool developer = globals() && globals()->developer_version;
    restart->set_visible(developer);
    debug->set_visible(developer);

    // Connections of the layout.
    STORY->story_start.connect(this, [this](const std::string& k) { _on_StoryPlayer_story_start(k); });
    STORY->story_done.connect(this, [this](const std::string& o) { _on_StoryPlayer_story_done(o); });
    LOAN->confirmed.connect(this, [this](std::int64_t a) { _on_Loan_confirmed(a); });
    INTEREST->confirmed.connect(this, [this](double v) { _on_Interest_confirmed(v); });
    NOTICE->confirmed.connect(this, [this](const Value& code) { _on_Notice_confirmed(code); });
    HUD_->tween_done.connect(this, [this] { _on_HUD_tween_done(); });
    HUD_ANIM->animation_finished.connect(this, [this](const std::string& n) { _on_HUD_Anim_animation_finished(n); });
    CUTSCENE_ANIM->animation_finished.connect(this, [this](const std::string& n) { _on_Cutscene_trans_finished(n); });
    CUTSCENE->story_update.connect(this, [this](bool s, const std::string& k) { _on_SceneManager_story_update(s, k); });
    IDLE_TIMER->timeout.connect(this, [this] { _on_IdleTimer_timeout(); });
    INTRO2_TIMER->timeout.connect(this, [this] { _on_Intro2Timer_timeout(); });
    LOAN->key_pressed.connect(this, [this](const std::string&) { _on_Key_pressed_sfx(); });
    MENU->pressed.connect(this, [this] { _on_Menu_pressed(); });
    restart->pressed.connect(this, [this] { _on_Restart_pressed(); });
    debug->pressed.connect(this, [this] { _on_Debug_pressed(); });
}

// --- start ---

void Game::_ready() {
    // 1. Everything random this night comes from the one generator.
    OS::randomize();
    // 2. The typewriter and the story manager report to the office.
    PARSER->speaker_detected.connect(
        this, [this](const ContentParser::Tag& tag, ContentParser* p) { _on_Speaker_detected(tag, p); });
    PARSER->single_done.connect(this, [] {});
    STORYMANAGER->choice_clicked.connect(this, [this](Choice* c) { _on_StoryChoice_clicked(c); });
    STORYMANAGER->choices_shown.connect(this, [this] { _on_StoryChoices_shown(); });
    // 3 - 6.
    STORYMANAGER->hide_dialogues(true);
    current_character = Value();
    ENC->initialize();
    Globals* g = globals();
    if (g) {
        g->temp_scene = Value();
        g->budget = 0;
        // What this slot has lent so far stands in the total, so the figure
        // never goes back when a slot is loaded again.
        if (!g->prototype)
            g->loans = Globals::LOANS_START + std::min(ENC->lent_so_far(), INT64_MAX - Globals::LOANS_START);
    }
    // 7.
    Value week = ENC->get_current_week();
    if (week.is_null()) {
        change_screen_now("game/ContentEnd");
        return;
    }
    // 8 - 10.
    int week_number = static_cast<int>(week.as_int());
    if (g) g->week = week_number;
    STORY->load_story(week_number);
    Value record = week_record();
    if (g) g->new_budget = record.get("budget").as_int();
    Value date = record.get("date");
    CALENDAR->start_date(static_cast<int>(date.get("month").as_int()), static_cast<int>(date.get("day").as_int()),
                         static_cast<int>(date.get("year").as_int()));
    // 11.
    bool prototype = g && g->prototype;
    if (prototype) skip = true;
    // 12. The week's ending comes before anything else.
    if (!check_true_week_ending() && !skip) {
        if (!record.get("intro").as_bool()) {
            if (g) g->temp_scene = scene_keys::week_intro_key(week_number);
            change_screen_now("game/SceneManager");
        } else if (!record.get("intro2").as_bool()) {
            welcome_due_ = true;
            INTRO2_TIMER->start(INTRO2_WAIT);
        } else {
            HUD_->money_tween(record.get("budget").as_int(), true, false);
            MENU->show();
        }
    }
    if (leaving_) return;
    // 13 - 15.
    face_updates();
    if (prototype) {
        Value who = g->prototype_chararacter.is_string() ? g->prototype_chararacter : Value("customer3");
        initialize_encounter(who);
        HUD_->money_tween(20000, true, false);
    } else {
        IDLE_TIMER->start(IDLE_PERIOD);
    }
    TABLE->_initialize();
}

void Game::change_screen_now(const std::string& scene_id) {
    leaving_ = true;
    SceneTree* t = tree();
    if (t && !t->change_scene(scene_id)) dprint(t->last_error());
}

Value Game::week_record() const {
    int week = globals() ? globals()->week : 1;
    return ENC->goals.get(week);
}

std::string Game::client() const { return current_character.is_string() ? current_character.as_string() : ""; }

void Game::_process(double) {
    // Both faces rest as soon as a line is fully typed.
    if (!CONTENT_TWEEN->is_active()) face_updates(false);
    if (!current_scene.is_null() || story_active || cutscene_active) return;
    // The player has put down what they were looking at.
    if (welcome_waiting_) {
        welcome_waiting_ = false;
        start_welcome();
    } else if (list_waiting_) {
        list_waiting_ = false;
        if (CHOICES->choice_mode && !CHOICES->all_choices.empty()) CHOICES->show();
    }
}

bool Game::check_true_week_ending() {
    Value arrivals = ENC->get_arrivals();
    if (arrivals.is_array() && !arrivals.empty()) return false;
    Globals* g = globals();
    int week = Globals::week_in_play("the office's week end");
    Value index = ENC->get_comp_index();
    if (g) {
        // The week ends well when every client with a real need got it; the
        // roster names the two chains.
        std::string error;
        auto roster = Roster::for_week(week, &error);
        if (!roster) dwarn("The week's ending cannot be chosen: " + error + ".");
        bool good = index.get("index").as_int() >= index.get("need").as_int();
        g->temp_scene = roster ? Value(good ? roster->good_ending() : roster->bad_ending()) : Value();
        g->temp_comp_index = index;
    }
    change_screen_now("game/SceneManager");
    return true;
}

// --- welcome, money and the notice ---

void Game::_on_Intro2Timer_timeout() {
    MENU->show();
    // An object or the calendar open now only puts the welcome off until
    // it is closed; it never drops it.
    if (!current_scene.is_null() || story_active) welcome_waiting_ = true;
    else start_welcome();
}

void Game::start_welcome() {
    start_scene(scene_keys::welcome_key(Globals::week_in_play("the office welcome")));
}

void Game::_on_Notice_confirmed(const Value& code) {
    if (!(code.is_string() && scene_keys::is_welcome_end(code.as_string()))) return;
    week_record().set("intro2", true);
    HUD_->money_tween(globals() ? globals()->new_budget : 0);
}

void Game::_on_HUD_tween_done() {
    // A loan confirmed but not yet shown leaving is already off the stored
    // budget.
    if (Globals* g = globals()) week_record().set("budget", g->budget - unshown_loan_);
}

// --- arrivals and faces ---

void Game::_on_IdleTimer_timeout() {
    // No client comes before the first night's welcome has been told.
    if (welcome_due_ || welcome_waiting_) return;
    if (current_scene.is_null() && current_character.is_null()) initialize_encounter();
}

void Game::initialize_encounter(const Value& override_client) {
    Value next = ENC->get_next_arrival();
    if (override_client.is_string()) next = override_client;
    if (!next.is_string()) return;
    std::string who = next.as_string();
    if (Globals* g = globals()) g->active_monster = who;
    current_character = who;
    ENC->start_encounter(who);
    spawn_character(who);
    proceed_encounter();
}

void Game::spawn_character(const std::string& who) {
    std::string error;
    std::unique_ptr<Node> figure = SceneRegistry::instance().instantiate("characters/" + who, &error);
    if (!figure) {
        dprint("The figure of " + who + " is missing (" + error + "); a plain shape stands in.");
        auto stand_in = std::make_unique<Control>(who);
        stand_in->set_mouse_filter(MouseFilter::Ignore);
        auto* body = stand_in->add<Control>("Body");
        body->set_mouse_filter(MouseFilter::Ignore);
        add_box(body, "Shape", {800, 300, 320, 470}, {0.05, 0.05, 0.07}, 140);
        body->add<AnimatedSprite>("Sprite");
        figure = std::move(stand_in);
    }
    // A figure is drawn about its centre; it stands across the desk, its
    // lower edge behind it.
    if (auto* item = dynamic_cast<CanvasItem*>(figure.get()); item && !dynamic_cast<Control*>(item))
        item->set_position(FIGURE_CENTRE);
    Node* added = CREATURE->add_child(std::move(figure));
    auto* monster = dynamic_cast<Monster*>(added);
    CHARACTER_FACE = monster ? monster->get_body() : added->get<AnimatedSprite>("Body/Sprite");
    ENTRANCE->play("Entrance");
}

namespace {

// A face at rest breathes and blinks through its idle loop; asked again,
// the loop runs on. Only the face's own rectangle is drawn again, and only
// when its picture changes.
void rest(AnimatedSprite* face) {
    if (face) face->play("normal_idle");
}

void talk(AnimatedSprite* face) {
    if (face) face->play("normal_talking");
}

}  // namespace

void Game::face_updates(bool active) {
    bool player_speaks = current_speaker.is_string() && current_speaker.as_string() == PLAYER_TAG;
    if (active && player_speaks) talk(PLAYER_FACE);
    else rest(PLAYER_FACE);
    if (active && !player_speaks) talk(CHARACTER_FACE);
    else rest(CHARACTER_FACE);
}

void Game::_on_Speaker_detected(const std::optional<std::string>& speaker, ContentParser* parser) {
    current_speaker = speaker ? Value(*speaker) : Value();
    if (current_character.is_string()) {
        ContentParser* p = parser ? parser : PARSER;
        Value info = ENC->get_info(client());
        std::string currency = globals() ? globals()->currency : "\u20b1";
        auto paint = [](const std::string& text) { return std::string(PLACEHOLDER_COLOR) + text + "[/color]"; };
        p->filters.set("%%LOAN_AMOUNT%%", paint(currency + Globals::number_format(info.get("target").as_int())));
        p->filters.set("%%DEBT_AMOUNT%%", paint(currency + Globals::number_format(info.get("received").as_int())));
        p->filters.set("%%GIVEN_INTEREST%%", paint(number_text(info.get("interest")) + "%"));
        Value name = globals() ? globals()->true_names.get(upper(client())) : Value();
        p->filters.set("%%FULL_NAME%%", paint(name.is_string() ? name.as_string() : "CLIENT"));
    }
    face_updates();
}

// --- cutscenes ---

void Game::start_cutscene(const std::string& key) {
    cutscene_active = true;
    cutscene_scene = key;
    CUTSCENE_ANIM->play("outro");
}

void Game::_on_Cutscene_trans_finished(const std::string& name) {
    if (name == "outro") end_cutscene();
}

void Game::end_cutscene() {
    if (cutscene_scene.is_string()) {
        std::string key = cutscene_scene.as_string();
        cutscene_scene = Value();
        CUTSCENE->start_cutscene(key);
    }
    CUTSCENE_ANIM->play("intro");
}

void Game::_on_SceneManager_story_update(bool state, const std::string& key) {
    BACKGROUND->set_visible(!state);
    set_control_visible("HUD/Info", !state);
    // The loans total would float over the cutscene's picture.
    set_control_visible("HUD/Info2", !state);
    MENU->set_visible(!state);
    if (!state) {
        _on_StoryPlayer_story_done(key);
        cutscene_active = false;
    }
}

void Game::set_control_visible(const char* path, bool on) {
    if (auto* c = dynamic_cast<CanvasItem*>(get_node(path))) c->set_visible(on);
}

// --- the end of an encounter ---

void Game::ending_scene() {
    Globals* g = globals();
    if (g && g->prototype) {
        g->change_scene(SCENE_ID);
        return;
    }
    std::string who = client();
    if (Sound* sound = Sound::get()) sound->play_sting(Sound::STING_CLIENT_LEAVING);
    ending_ = true;
    pay_out();
    ENC->save_goals();
    if (g) g->temp_scene = ENC->get_ending(who);
    // Nothing in the room answers clicks while the office fades away, and
    // the menu is gone: the night goes on to the client's ending.
    BLOCKER->show();
    MENU->hide();
    HUD_ANIM->play("fade_out");
}

void Game::settle_loan(std::int64_t amount) {
    // The money leaves the stored budget with the decision, in the same save
    // that records it: however the encounter is left from here (the Menu, a
    // closed window, a cutscene ending), the loan is paid exactly once. The
    // display shows it leaving when the encounter ends. A refusal (0) is
    // saved at once too, so the client does not come back either.
    unshown_loan_ = std::max<std::int64_t>(amount, 0);
    Value record = week_record();
    if (!record.is_dict() || (globals() && globals()->prototype)) return;
    if (unshown_loan_ > 0) record.set("budget", record.get("budget").as_int() - unshown_loan_);
    ENC->save_goals();
    if (Save* save = Save::get()) save->save_game();
}

void Game::pay_out() {
    if (unshown_loan_ <= 0) return;
    std::int64_t amount = unshown_loan_;
    unshown_loan_ = 0;
    HUD_->lose_money(amount);
}

void Game::_on_HUD_Anim_animation_finished(const std::string& name) {
    if (name == "fade_out") change_screen_now("game/SceneManager");
}

// --- the stage machine ---

void Game::proceed_encounter(const Value& override_stage) {
    if (current_character.is_null()) return;
    Value key = ENC->get_next_encounter();
    if (override_stage.is_string()) key = scene_keys::stage_key(client(), override_stage.as_string());
    Globals* g = globals();
    if (g) {
        // Every stage step saves, also the one that ends the encounter.
        std::string replaced = g->get_special_endings(key.is_string() ? key.as_string() : "");
        if (key.is_string()) key = replaced;
    }
    current_encounter = key;
    if (key.is_null() || (override_stage.is_string() && override_stage.as_string() == "done")) {
        ending_scene();
        return;
    }
    CHOICES->all_choices.clear();
    CHOICES->choice_mode = false;
    for (const auto& child : RESPONSE->children())
        if (auto* c = dynamic_cast<CanvasItem*>(child.get())) c->hide();
    const std::string& k = key.as_string();
    using scene_keys::is_stage;
    if (is_stage(k, "amount")) LOAN->show_loan(true);
    else if (is_stage(k, "interest")) INTEREST->show_slider(true);
    else if (is_stage(k, "info") || is_stage(k, "collateral") || is_stage(k, "reason") || is_stage(k, "deadline"))
        open_question_list(k);
    else start_scene(k);
}

std::vector<std::string> Game::question_keys(const std::string& stage_key) const {
    std::vector<std::string> keys;
    if (!ENC->story) return keys;
    for (const StoryEntry& entry : ENC->story->entries()) {
        if (!scene_keys::in_group(entry.key, stage_key)) continue;
        std::string scene = StoryTable::scene_key_of(entry.key);
        if (scene_keys::is_follow_up(scene)) continue;
        // A question with several variants is still one question.
        if (std::find(keys.begin(), keys.end(), scene) != keys.end()) continue;
        keys.push_back(scene);
    }
    return keys;
}

void Game::open_question_list(const std::string& stage_key) {
    std::vector<std::string> keys = question_keys(stage_key);
    if (keys.empty()) return;
    CHOICES->show();
    CHOICES->all_choices.clear();
    CHOICES->choice_mode = true;
    CHOICES->clear_buttons();
    for (const std::string& scene : keys) {
        CHOICES->all_choices.push_back(scene);
        CHOICES->make_button(button_caption(scene_keys::member_of(scene, stage_key)), scene, this,
                             [this](ChoiceButton* b) { _on_Choice_clicked(b); });
    }
}

void Game::_on_Choice_clicked(ChoiceButton* button) {
    std::string key = button->key;
    CHOICES->hide();
    auto& choices = CHOICES->all_choices;
    choices.erase(std::remove(choices.begin(), choices.end(), key), choices.end());
    PARSER->force_content();
    current_scene = Value();
    start_scene(key);
    button->set_disabled(true);
    if (choices.size() == 1 && scene_keys::is_skip_questions(choices.front())) choices.clear();
    std::string active = ENC->get_active();
    if (scene_keys::is_stage(active, "collateral")) {
        choices.clear();
        ENC->update_info(client(), "collateral", key);
    }
    if (scene_keys::is_stage(active, "deadline")) {
        ENC->update_info(client(), "deadline", key);
        choices.clear();
    }
    if (current_encounter.is_string() && current_encounter.as_string() == scene_keys::stage_key(client(), "reason"))
        choices.clear();
}

void Game::start_scene(const std::string& key) {
    // A client's ending told as a cutscene pays the loan out as it starts.
    if (scene_keys::books_the_loan(key)) {
        ending_ = true;
        pay_out();
        ENC->save_goals();
    }
    TABLE->reset_focus();
    if (!current_scene.is_null()) return;
    if (scene_keys::is_cutscene(key)) {
        start_cutscene(key);
        return;
    }
    current_scene = key;
    STORY->new_scene(key);
}

void Game::object_scene(const std::string& name) { try_object_scene(name); }

bool Game::client_waits_on_list() const {
    return current_character.is_string() && CHOICES->choice_mode && CHOICES->visible() && !ending_;
}

bool Game::room_free() const {
    if (!current_scene.is_null() || story_active || cutscene_active || leaving_) return false;
    return current_character.is_null() || client_waits_on_list();
}

bool Game::try_object_scene(const std::string& name) {
    // The room is looked at between clients, and while a client waits on a
    // question list: the list is put away meanwhile (so no pick can start a
    // scene over the object's) and comes back when the object is done. The
    // loan pad and the rate slider wait on the player alone.
    if (!room_free()) return false;
    if (current_character.is_string()) {
        CHOICES->hide();
        list_waiting_ = true;
    }
    if (name == "calendar") {
        current_scene = "calendar";
        CALENDAR->show_calendar(!CALENDAR->showing);
    } else if (name == Table::LEDGER_CODE) {
        // Reading the ledger holds the night still, as the calendar does.
        current_scene = Table::LEDGER_CODE;
        LEDGER->open(ENC->goals.get(1));
    } else {
        start_scene(scene_keys::object_scene(name));
    }
    return true;
}

void Game::_on_StoryPlayer_story_start(const std::string& key) {
    BLOCKER->show();
    active_key = key;
    story_active = true;
}

void Game::_on_StoryChoices_shown() { STORYMANAGER->hide_dialogues(true); }

void Game::_on_StoryChoice_clicked(Choice* button) { _on_StoryPlayer_story_done(button->outcome, true); }

void Game::_on_StoryPlayer_story_done(const std::string& outcome, bool override_flag) {
    if (leaving_) return;
    BLOCKER->hide();
    current_scene = Value();
    current_speaker = Value();
    story_active = false;
    bool clear = true;
    Globals* g = globals();
    std::string who = client();
    // An object looked at while a client waits is no part of the client's story.
    if (!who.empty() && active_key.is_string() && g && !list_waiting_)
        g->save_progress(g->week, who, active_key.as_string());
    const auto& hidden = hide_default_buttons();
    bool hides_list = std::find(hidden.begin(), hidden.end(), outcome) != hidden.end();
    if (CHOICES->choice_mode && !override_flag) {
        clear = false;
        if (scene_keys::closes_questions(outcome)) CHOICES->all_choices.clear();
        if (!CHOICES->all_choices.empty() && !hides_list) {
            // A question told as a cutscene brings the list back only when
            // the cutscene hands control back; under the cutscene it could
            // still be clicked.
            if (!scene_keys::is_cutscene(outcome)) CHOICES->show();
        } else {
            CHOICES->choice_mode = false;
            clear = true;
        }
    }
    if (scene_keys::is_welcome_end(outcome)) {
        // The notice that follows holds the game still until it is confirmed.
        welcome_due_ = false;
        auto content = NOTICE->notice_ref.find(outcome);
        if (content != NOTICE->notice_ref.end()) NOTICE->show_notice(content->second, outcome, "WELCOME");
    }
    if (Debug* d = Debug::get()) d->dprint2(ENC->goals);

    if (scene_keys::ends_stage(outcome) && clear) {
        STORYMANAGER->hide_dialogues(true);
        if (scene_keys::nothing_lent(outcome)) {
            proceed_encounter("reason");
        } else if (scene_keys::is_reason_of(outcome, who)) {
            ENC->update_info(who, "reason", outcome.substr(0, outcome.size() - 4));
            proceed_encounter("rejected");
        } else if (scene_keys::is_rejection_of(outcome, who)) {
            proceed_encounter("done");
        } else {
            proceed_encounter();
        }
    } else if (scene_keys::is_follow_up(outcome)) {
        start_scene(outcome);
    } else if (outcome == "idle_done" || outcome == "object_done") {
        STORYMANAGER->hide_dialogues(true);
    } else if (!cutscene_active && !scene_keys::ends_stage(outcome)) {
        dprint("custom_outcome>>" + outcome);
        start_scene(outcome);
    }
}

void Game::_on_Loan_confirmed(std::int64_t amount) {
    Globals* g = globals();
    std::int64_t budget = g ? g->budget : 0;
    if (budget >= amount) {
        if (Sound* sound = Sound::get())
            sound->play_sting(amount > 0 ? Sound::STING_LOAN_CONFIRMED : Sound::STING_LOAN_REFUSED);
        std::string who = client();
        ENC->update_info(who, "received", amount);
        std::string key = amount_band(who, amount, ENC->get_info(who).get("target").as_int());
        ENC->update_info(who, "received2", key);
        settle_loan(amount);
        start_scene(key);
    } else {
        LOAN->show_loan(true);
        LOAN->refuse("Not enough in tonight's budget: " + money_text(budget));
        ANIMS1->play("loan_fail");
    }
}

void Game::_on_Interest_confirmed(double value) {
    std::string who = client();
    Value stored = std::floor(value) == value && std::fabs(value) < 1e15 ? Value(static_cast<std::int64_t>(value))
                                                                          : Value(value);
    ENC->update_info(who, "interest", stored);
    INTEREST->show_slider(false);
    std::string key = interest_band(who, value);
    ENC->update_info(who, "interest2", key);
    start_scene(key);
}

// --- other controls ---

void Game::_on_Key_pressed_sfx() {
    if (KEYSFX->has_stream()) KEYSFX->play();
}

std::string Game::leave_warning() const {
    if (current_character.is_null() || ending_ || leaving_) return "";
    if (ENC->get_info(client()).get("received").is_null()) return "Leave now? This client will come back later.";
    return "Leave now? The loan stands; this client will not come back.";
}

void Game::_on_Menu_pressed() {
    if (Sound* s = Sound::get()) s->play_click();
    std::string warning = leave_warning();
    if (warning.empty()) {
        if (Globals* g = globals()) g->change_scene("game/Menu");
        return;
    }
    // The office holds still while the player thinks it over.
    if (SceneTree* t = tree()) t->set_paused(true);
    LEAVE->ask(warning);
}

void Game::_on_LeaveConfirm_leave() {
    if (SceneTree* t = tree()) t->set_paused(false);
    if (Globals* g = globals()) g->change_scene("game/Menu");
}

void Game::_unhandled_input(InputEvent& event) {
    if (!PauseMenu::is_toggle(event)) return;
    event.handled = true;
    // The calendar is the one panel of the room that leaves Esc to its
    // screen; with nothing open the night is held under the pause menu.
    if (CALENDAR->showing && InputMap::instance().is_action_pressed(event, "cancel"))
        CALENDAR->show_calendar(false);
    else
        PAUSE->open();
}

void Game::_on_LeaveConfirm_stay() {
    if (SceneTree* t = tree()) t->set_paused(false);
}

void Game::_on_blocker_gui_input(InputEvent& event) {
    // The cover keeps the room from being clicked, not the story from being
    // read: a click reads on and the wheel goes back, as on story screens.
    if (!story_active) return;
    const InputMap& map = InputMap::instance();
    if (map.is_action_pressed(event, "next")) {
        event.handled = true;
        STORYMANAGER->_on_NEXT_pressed();
    } else if (map.is_action_pressed(event, "prev")) {
        event.handled = true;
        STORYMANAGER->_on_PREV_pressed();
    }
}

void Game::_on_Restart_pressed() {
    if (SceneTree* t = tree()) t->reload_current_scene();
}

void Game::_on_Debug_pressed() {
    if (Debug* d = Debug::get()) {
        d->toggle_visibility();
        d->dprint2(ENC->goals);
    }
}

void Game::_on_Game_bgm() {
    if (Sound* s = Sound::get()) s->stop_bgm(1);
}

}  // namespace qm
