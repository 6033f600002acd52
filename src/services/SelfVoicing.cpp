/*
 * Turns what happens in the game into spoken text. Direct calls and the focus, value and
 * scene-change signals all meet in say(), which checks the setting, sees that a voice is chosen,
 * cleans the text, speaks it and lowers the music. The node behind g_voice remembers whether a
 * voice was looked for and whether the music is down. From then on _process() keeps checking until
 * the speech has ended and the music can come back up.
 */
#include "services/SelfVoicing.h"

#include "diagnostics/Debug.h"
#include "services/Globals.h"
#include "platform/app/App.h"
#include "platform/audio/AudioServer.h"
#include "platform/audio/Speech.h"
#include "platform/base/TextEscape.h"
#include "platform/controls/Control.h"
#include "platform/files/OS.h"
#include "platform/input/InputMap.h"
#include "platform/scene/SceneTree.h"

namespace qm {

namespace {

// The node made last. Without one, say() can still speak, but it neither chooses a voice nor ducks
// the music.
SelfVoicing* g_voice = nullptr;

struct ScreenName {
    const char* scene_id;
    const char* name;
};
// What each screen is called aloud when it opens. Full-screen story
// pictures are left out: their lines speak for them.
constexpr ScreenName SCREEN_NAMES[] = {
    {"intro/Intro", "Quillmoor"},
    {"intro/Disclaimer",
     "Disclaimer. This game is for adults only, and everything in it is made up. Tab to Continue when you are "
     "ready."},
    {"game/Menu", "Main menu"},
    {"game/Game", "The office"},
    {"game/AchievementsGallery", "Achievements"},
    {"ui/gallery", "Gallery"},
    {"ui/CompletionIndex", "The week is over"},
    {"game/ContentEnd", "The end of the story so far"},
};

// "₱12,000" reads as "12,000 pesos": voices name the sign, or skip it.
std::string spoken_money(std::string text, const std::string& sign) {
    // Swallows the digits and commas after each sign: "₱1" becomes "1 peso", and a sign with no
    // number becomes "pesos". The search resumes behind the inserted words. The sign must not be
    // empty, or it would match at the end of the text again and again.
    for (std::size_t at = text.find(sign); at != std::string::npos; at = text.find(sign, at)) {
        std::size_t end = at + sign.size();
        while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ',')) ++end;
        std::string number = text.substr(at + sign.size(), end - at - sign.size());
        std::string said = number.empty() ? "pesos" : number + (number == "1" ? " peso" : " pesos");
        text.replace(at, end - at, said);
        at += said.size();
    }
    return text;
}

}  // namespace

SelfVoicing::SelfVoicing() : Node("Voice") {
    g_voice = this;
    // Keys and the check on the duck must go on while the game is paused, or the music could stay
    // low in the pause menu.
    set_pause_mode(PauseMode::Process);
}

SelfVoicing::~SelfVoicing() {
    if (g_voice == this) g_voice = nullptr;
    // Once this node is gone nothing polls the speech any more, so music still lowered has to be
    // raised here.
    if (AudioServer* audio = AudioServer::current(); audio && ducked_) audio->set_music_duck_db(0);
}

SelfVoicing* SelfVoicing::get() { return g_voice; }

bool SelfVoicing::on() {
    Globals* g = Globals::get();
    return g && g->access.self_voicing;
}

void SelfVoicing::_enter_tree() {
    Control::focus_announced().connect(this, [](Control* c) { say(c->accessible_text()); });
    Control::value_announced().connect(this, [](Control* c) { say(c->accessible_text()); });
    if (SceneTree* t = tree())
        t->scene_changed.connect(this, [](const std::string& id) { say(screen_name(id)); });
}

// The order matters because say() is silent while the setting is off. The farewell goes straight
// to Speech before the setting flips; the greeting goes through say() after it. When turning off,
// that last call therefore says nothing.
void SelfVoicing::set_on(bool turn_on) {
    Globals* g = Globals::get();
    if (!g || g->access.self_voicing == turn_on) return;
    if (!turn_on) Speech::say("Self-voicing off");
    g->access.self_voicing = turn_on;
    g->update_settings();
    say("Self-voicing on");
}

void SelfVoicing::choose_voice() {
    if (voice_chosen_) return;
    // Set before the attempt, so a system without a voice is reported once and not at every
    // utterance.
    voice_chosen_ = true;
    // Headless runs and tests keep the recording voice (or the one they
    // set); a window speaks with the system's, opened only once the player
    // asks for it.
    App* app = App::current();
    if (OS::is_headless() || !app || app->options().headless || Speech::backend_chosen()) return;
    std::string why;
    if (auto backend = Speech::open(Speech::Kind::System, &why)) {
        Speech::set_backend(std::move(backend));
        return;
    }
    dwarn("Self-voicing has no voice: " + why + ".");
    if (Globals* g = Globals::get())
        g->notify("No system voice answered: " + why + ".", Value("Self-voicing"));
}

// --- what is said ---

void SelfVoicing::say(const std::string& text) {
    if (!on() || text.empty()) return;
    // Comes after the check of the setting, so no system voice is opened for a player who has
    // self-voicing off.
    if (g_voice) g_voice->choose_voice();
    std::string plain = spoken_money(strip_markup(text), "\u20B1");
    // Text made of markup alone is empty by now and must not cut off what is being spoken.
    if (plain.empty()) return;
    Speech::say(plain);
    if (g_voice) g_voice->duck();
}

void SelfVoicing::say_line(const std::string& name, const std::string& text, bool thought) {
    if (text.empty()) return;
    // With the name "Clerk" and the text "No" this gives "Clerk: No", or "Clerk, thinking: No" for
    // a thought. A thought without a name becomes "Thought: No" on the next line.
    std::string said = name.empty() ? text : name + (thought ? ", thinking: " : ": ") + text;
    if (name.empty() && thought) said = "Thought: " + text;
    say(said);
}

void SelfVoicing::say_choices(const std::vector<std::string>& captions) {
    if (captions.empty()) return;
    // The captions "Yes" and "No" are read as "2 choices: 1, Yes; 2, No. Tab moves between them."
    std::string said = captions.size() == 1 ? "One choice: " : std::to_string(captions.size()) + " choices: ";
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (i) said += "; ";
        said += std::to_string(i + 1) + ", " + captions[i];
    }
    say(said + ". Tab moves between them.");
}

void SelfVoicing::say_notice(const std::string& title, const std::string& text) {
    say(title.empty() ? text : title + ". " + text);
}

void SelfVoicing::say_amount(const std::string& shown) { say(shown.empty() ? "Amount empty" : "Amount " + shown); }

void SelfVoicing::say_totals() {
    Globals* g = Globals::get();
    if (!g) return;
    // The currency stands directly before the number because spoken_money() looks for the digits
    // right behind the peso sign.
    say("Budget " + g->currency + Globals::number_format(g->budget) + ". Loans " + g->currency +
        Globals::number_format(g->loans) + ".");
}

std::string SelfVoicing::screen_name(const std::string& scene_id) {
    for (const ScreenName& s : SCREEN_NAMES)
        if (scene_id == s.scene_id) return s.name;
    // An unlisted screen gives empty text, which say() drops, so a scene change to it is silent.
    return {};
}

// --- keys and the duck ---

void SelfVoicing::_unhandled_input(InputEvent& event) {
    InputMap& map = InputMap::instance();
    // The event is marked handled only when it is used here. The budget key outside the office, or
    // with the voice off, is left for others.
    if (map.is_action_pressed(event, "voice")) {
        event.handled = true;
        set_on(!on());
    } else if (map.is_action_pressed(event, "budget") && on() && tree() && tree()->current_scene_id() == "game/Game") {
        event.handled = true;
        say_totals();
    }
}

// Runs after each utterance and on each frame while the music is down, but touches the volume only
// when speaking starts or stops. While ducked it asks the tree to wake again, because the end of
// the speech brings no event of its own.
void SelfVoicing::duck() {
    bool speaking = Speech::speaking();
    if (speaking != ducked_) {
        ducked_ = speaking;
        if (AudioServer* audio = AudioServer::current()) audio->set_music_duck_db(speaking ? DUCK_DB : 0);
    }
    // The voice ends on its own: look again shortly, without drawing.
    if (ducked_ && tree()) tree()->wake_in(DUCK_POLL_SECONDS);
}

void SelfVoicing::_process(double) {
    if (ducked_) duck();
}

}  // namespace qm
