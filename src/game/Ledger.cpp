#include "game/Ledger.h"

#include "engine/Roster.h"
#include "engine/SceneKeys.h"

#include "game/Game.h"
#include "game/Globals.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextEdit.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Theme.h"
#include "platform/input/InputMap.h"
#include "platform/scene/AnimationPlayer.h"
#include "ui/CompletionIndex.h"
#include "ui/OfficeLook.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {

constexpr Rect2 PAGE_RECT{420, 180, 1080, 780};
constexpr Vec2 CLOSE_SIZE{220, 60};
// The arrival order of the night, which the page follows.
std::vector<std::string> arrival_order() {
    auto roster = Roster::for_week(Globals::week_in_play("the ledger"));
    return roster ? roster->arrival_order() : std::vector<std::string>{};
}

std::string money(std::int64_t amount) { return "\u20b1" + Globals::number_format(amount); }

// "customer1_collateral_wedding_ring" → "Wedding Ring".
std::string choice_label(const Value& key, const std::string& client, const std::string& stage) {
    if (!key.is_string()) return "";
    return Game::button_caption(scene_keys::member_of(key.as_string(), scene_keys::stage_key(client, stage)));
}

std::string client_name(const std::string& client) {
    std::string tag;
    for (char c : client) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (Globals* globals = Globals::get())
        if (const Value* name = globals->true_names.find(tag); name && name->is_string()) return name->as_string();
    return Game::title_case(client);
}

std::string rate_text(double rate) {
    std::string text = std::to_string(rate);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + "%";
}

}  // namespace

Ledger::Ledger() : Control("Ledger") {
    set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    set_mouse_filter(MouseFilter::Stop);

    auto* shade = add<ColorRect>("Shade", Color(0.01, 0.02, 0.05, 0.55));
    shade->set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    shade->set_mouse_filter(MouseFilter::Ignore);

    PAGE = add<Control>("Page");
    PAGE->set_rect(PAGE_RECT);
    PAGE->set_mouse_filter(MouseFilter::Ignore);
    auto* paper = PAGE->add<ColorRect>("Paper", Color(0.93, 0.89, 0.78));
    paper->set_rect({0, 0, PAGE_RECT.size.x, PAGE_RECT.size.y});
    paper->set_mouse_filter(MouseFilter::Ignore);
    auto* spine = PAGE->add<ColorRect>("Spine", Color(0.36, 0.12, 0.10));
    spine->set_rect({0, 0, 26, PAGE_RECT.size.y});
    spine->set_mouse_filter(MouseFilter::Ignore);

    auto* title = PAGE->add<Label>("Title", "Tonight's ledger");
    title->set_font(FontStyle::Serif);
    title->set_font_size(48);
    title->set_font_color(office_look::ink);
    title->set_rect({70, 30, PAGE_RECT.size.x - 140, 70});
    title->set_mouse_filter(MouseFilter::Ignore);

    ENTRIES = PAGE->add<TextEdit>("Entries");
    ENTRIES->set_wrap_enabled(true);
    // Ink straight on the paper: no box of its own.
    TextBoxLook ink;
    ink.font_color = office_look::ink;
    ink.font_size = 28;
    ink.padding = {0, 0};
    ink.scrollbar = Color(0.36, 0.12, 0.10, 0.6);
    ink.scrollbar_track = Color(0, 0, 0, 0.08);
    ENTRIES->set_look(ink);
    ENTRIES->set_rect({70, 120, PAGE_RECT.size.x - 140, PAGE_RECT.size.y - 230});

    CLOSE = PAGE->add<Button>("Close", "Close");
    CLOSE->set_look(office_look::confirm());
    CLOSE->set_rect({PAGE_RECT.size.x - CLOSE_SIZE.x - 60, PAGE_RECT.size.y - CLOSE_SIZE.y - 30, CLOSE_SIZE.x,
                     CLOSE_SIZE.y});
    CLOSE->pressed.connect(this, [this] { close(); });

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *this, {0, 0}, {0, 24}, 0.35);
    hide_when_closed(*ANIM, *this);
    hide();
}

std::string Ledger::entries_text(const Value& week_record) {
    const Value* targets = week_record.is_dict() ? week_record.find("targets") : nullptr;
    if (!targets || !targets->is_dict()) return "No week is in play.";
    bool ended = week_record.get("end").is_bool() && week_record.get("end").as_bool();
    Value rules = CompletionIndex::get_post_scenes();

    std::string text;
    for (const std::string& client : arrival_order()) {
        const Value* record = targets->find(client);
        if (!record || !record->is_dict()) continue;
        Value received = record->get("received");
        Value reason = record->get("reason");
        if (received.is_null() && reason.is_null()) continue;

        std::string entry = client_name(client) + "\n";
        if (!received.is_number() || received.as_int() == 0) {
            std::string why = choice_label(reason, client, "reason");
            entry += "   Refused" + (why.empty() ? std::string() : ": " + why);
        } else {
            entry += "   Lent " + money(received.as_int()) + " of " + money(record->get("target").as_int()) + " asked";
            std::string collateral = choice_label(record->get("collateral"), client, "collateral");
            if (!collateral.empty()) entry += "\n   Collateral: " + collateral;
            if (record->get("interest").is_number()) entry += "\n   Interest: " + rate_text(record->get("interest").as_real());
            std::string deadline = choice_label(record->get("deadline"), client, "deadline");
            if (!deadline.empty()) entry += "\n   Deadline: " + deadline;
        }
        if (ended) {
            Value rule = rules.get(client);
            if (rule.is_dict()) {
                rule.erase("scene");
                if (CompletionIndex::is_true(rule, *record)) entry += "\n   Earned a scene after the night";
            }
        }
        text += (text.empty() ? "" : "\n\n") + entry;
    }
    return text.empty() ? "Nobody has been served yet tonight." : text;
}

void Ledger::open(const Value& week_record) {
    ENTRIES->set_text(entries_text(week_record));
    showing = true;
    play_panel_intro(*ANIM, *this, true);
}

void Ledger::close() {
    if (!showing) return;
    showing = false;
    play_panel_intro(*ANIM, *this, false);
    closed.emit();
}

void Ledger::_unhandled_input(InputEvent& event) {
    if (!showing) return;
    const InputMap& map = InputMap::instance();
    if (map.is_action_pressed(event, "cancel")) {
        event.handled = true;
        close();
    }
}

}  // namespace qm
