#pragma once
// The game reading itself aloud for a player who cannot see it (the Access
// page's "Self-voicing", or V at any time). Every line as it starts (the
// name its plate shows, then the words; a thought is said to be one), the
// choices on offer, whatever takes the keyboard focus and a focused
// control's new value, notices, the loan amount as it is typed, the office
// totals on B and each new screen. Each utterance cuts off the one before,
// and music ducks while a voice speaks. A child of Globals (Voice); the
// screens call its static functions, which do nothing while it is off.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace qm {

class Control;

class SelfVoicing : public Node {
public:
    // How far the music goes down under a voice.
    static constexpr double DUCK_DB = -12;
    // How often the duck looks whether the voice has finished.
    static constexpr double DUCK_POLL_SECONDS = 0.1;

    SelfVoicing();
    ~SelfVoicing() override;
    static SelfVoicing* get();

    static bool on();
    // Turns it on or off, stores the setting and says so.
    void set_on(bool on);

    // --- what the game says; nothing while self-voicing is off ---
    static void say(const std::string& text);
    // `name` is what the name plate shows (empty: narration).
    static void say_line(const std::string& name, const std::string& text, bool thought);
    static void say_choices(const std::vector<std::string>& captions);
    static void say_notice(const std::string& title, const std::string& text);
    // The loan pad's amount after each key ("12,000 pesos", "empty").
    static void say_amount(const std::string& shown);
    static void say_totals();
    // What a screen is called aloud ("Main menu", "The office"); empty for
    // screens that only play pictures and say their lines themselves.
    static std::string screen_name(const std::string& scene_id);

protected:
    void _enter_tree() override;
    void _process(double delta) override;
    void _unhandled_input(InputEvent& event) override;

private:
    void choose_voice();
    void duck();

    bool ducked_ = false;
    bool voice_chosen_ = false;
};

}  // namespace qm
