/*
 * Builds the end-of-week screen in code, then plays it as one timed sequence. The constructor lays
 * out the fixed nodes and remembers their heights; _ready makes the figures, gives them clients,
 * arranges the rows and schedules intros, marks and the button on a single tween. Marks go to the
 * first entries, which is right only because clients_of_week puts the clients whose need was met
 * at the front. Client data comes from the current week's saved targets, with the roster as
 * fallback. Leaving the screen passes any earned scenes on through Globals.
 */
#include "ui/CompletionIndex.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "characters/CharacterScenes.h"
#include "story/Roster.h"
#include "engine/StoryLook.h"
#include "services/Globals.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Theme.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Tween.h"
#include "services/Save.h"
#include "services/Sound.h"
#include "ui/CompletionIndexPerson.h"
#include "ui/WayBack.h"

namespace qm {

namespace {

constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
constexpr double ROW_GAP = 28;
constexpr double FIGURE_GAP = 24;
constexpr Vec2 ENDSCENE_SIZE{340, 72};
constexpr double ENDSCENE_GAP = 70;
constexpr double BOTTOM_MARGIN = 40;
constexpr const char* UNKNOWN_NAME = "Client";

constexpr Color BACKDROP{0.043, 0.063, 0.125};
constexpr Color BAND_COLOR{0.071, 0.102, 0.2};
// The rows begin 40 below this edge and the band is 80 taller than they are, which leaves 40 free
// above and below them.
constexpr double BAND_TOP = 300;

// Packs one condition and its scene into a single dict; get_post_endings takes the scene out again
// before testing what is left.
Value row(const std::string& field, const std::string& value, const std::string& scene) {
    return Value::dict({{field, value}, {"scene", scene}});
}

}  // namespace

CompletionIndex::CompletionIndex() : Control("CompletionIndex") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);

    add<ColorRect>("Background", BACKDROP)->set_rect(Rect2(0, 0, W, H));
    BAND = add<ColorRect>("Band", BAND_COLOR);
    BAND->set_rect(Rect2(0, BAND_TOP, W, 2 * CompletionIndexPerson::SIZE.y + ROW_GAP + 80));
    BAND->set_mouse_filter(MouseFilter::Ignore);
    // Both rules start at the band's top edge; layout_rows moves Rule2 to the bottom once it knows
    // how tall the band is.
    for (const char* name : {"Rule1", "Rule2"}) {
        auto* rule = BAND->add<ColorRect>(name, Color(theme::accent.r, theme::accent.g, theme::accent.b, 0.45));
        rule->set_rect(Rect2(0, 0, W, 2));
        rule->set_mouse_filter(MouseFilter::Ignore);
    }

    auto* title = add<Label>("Title", "The night is over");
    title->set_font(FontStyle::Bold);
    title->set_font_size(72);
    title->set_font_color(theme::accent_bright);
    title->set_shadow_color({0, 0, 0, 0.6});
    title->set_align(HAlign::Center);
    title->set_rect(Rect2(0, 110, W, 100));

    SUMMARY = add<Label>("Summary", "");
    SUMMARY->set_font_size(34);
    SUMMARY->set_font_color(Color(0.435, 0.561, 0.722));
    SUMMARY->set_align(HAlign::Center);
    SUMMARY->set_rect(Rect2(0, 214, W, 50));

    auto* v = add<VBoxContainer>("V");
    v->set_separation(ROW_GAP);
    v->set_mouse_filter(MouseFilter::Ignore);
    v->set_rect(Rect2(0, BAND_TOP + 40, W, 2 * CompletionIndexPerson::SIZE.y + ROW_GAP));
    ROW1 = v->add<HBoxContainer>("1");
    ROW2 = v->add<HBoxContainer>("2");
    for (HBoxContainer* r : {ROW1, ROW2}) {
        r->set_separation(FIGURE_GAP);
        r->set_alignment(BoxContainer::Alignment::Center);
        r->set_mouse_filter(MouseFilter::Ignore);
        // The full canvas width gives the centre alignment room to work in, so a short row stands
        // in the middle of the screen.
        r->set_custom_minimum_size({W, CompletionIndexPerson::SIZE.y});
    }

    ENDSCENE = add<Button>("EndScene", "Continue");
    ENDSCENE->set_look(story_look::nav_button());
    ENDSCENE->set_font_size(32);
    // This height is provisional: layout_rows places the button under the band.
    ENDSCENE->set_rect(Rect2((W - ENDSCENE_SIZE.x) / 2, 930, ENDSCENE_SIZE.x, ENDSCENE_SIZE.y));
    ENDSCENE->pressed.connect(this, [this] { _on_EndScene_pressed(); });

    TWEEN = add<Tween>("Tween");
    // layout_rows adds its shift to these starting heights, not to the current ones, so running it
    // again doesn't push the parts further down. It looks them up by node name with at(), so any
    // part it moves must be listed here.
    for (const char* part : {"Title", "Summary", "Band", "V"}) base_y_[part] = get<Control>(part)->position().y;
}

void CompletionIndex::_ready() {
    ENDSCENE->hide();
    Globals* globals = Globals::get();
    Value index = globals ? globals->temp_comp_index : Value();
    // Negative counts become 0 and then lead to no marks or no figures.
    const int marks = static_cast<int>(std::max<std::int64_t>(0, index.get("index").as_int()));
    const int figures = static_cast<int>(std::max<std::int64_t>(0, index.get("max").as_int()));
    // The text caps the marks at the number of figures: 9 marks for 8 figures reads "8 of 8
    // clients".
    SUMMARY->set_text(std::to_string(std::min(marks, figures)) + " of " + std::to_string(figures) +
                      (figures == 1 ? " client" : " clients") + " left with what they truly needed");

    for (int i = 0; i < figures; ++i) add_entry();
    const std::vector<std::string> clients = clients_of_week();
    // Figures and clients are paired by index. With more figures than clients, the extra ones get
    // an empty id, which shown_name turns into the placeholder name and set_client into the
    // silhouette.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string client = i < clients.size() ? clients[i] : std::string();
        entries[i]->set_client(client, shown_name(client));
    }
    // Must follow the add_entry calls, since it counts the figures in the second row.
    layout_rows();

    // One figure comes up every step; then one mark every step; then the way on.
    double at = 0;
    // The variable at runs on through both loops. With 8 figures and 3 marks, intros start at 0 to
    // 2.1 s, marks fall at 2.4, 2.7 and 3.0 s, and the button appears at 3.3 s.
    for (CompletionIndexPerson* figure : entries) {
        TWEEN->interpolate_callback("intro", at, [figure] { figure->ANIM->play("intro"); }, figure);
        at += STEP_SECONDS;
    }
    // Stops when either marks or figures run out, so surplus marks don't delay the button.
    int left = marks;
    for (CompletionIndexPerson* figure : entries) {
        if (left <= 0) break;
        TWEEN->interpolate_callback("mark", at, [this, figure] {
            figure->set_picture(texture);
            if (Sound* sound = Sound::get()) sound->play_click();
        }, figure);
        --left;
        at += STEP_SECONDS;
    }
    TWEEN->interpolate_callback("done", at, [this] { ENDSCENE->show(); }, this);
    TWEEN->start();
}

void CompletionIndex::layout_rows() {
    // The band holds the rows in use; the way on sits under it, and never
    // lower than the canvas allows, however many rows there are.
    const int rows = ROW2->child_count() > 0 ? 2 : 1;
    ROW2->set_visible(rows == 2);
    const double band_height = rows * CompletionIndexPerson::SIZE.y + (rows - 1) * ROW_GAP + 80;
    BAND->set_size({W, band_height});
    BAND->get<ColorRect>("Rule2")->set_position({0, band_height - 2});
    // The lowest y the button's top edge may have while keeping BOTTOM_MARGIN under it.
    const double lowest = H - ENDSCENE_SIZE.y - BOTTOM_MARGIN;
    // One row leaves room: the whole composition moves down to the middle.
    const double drop = std::max(0.0, (lowest - (BAND_TOP + band_height + ENDSCENE_GAP)) / 2);
    // Half the spare height goes above the composition. On a canvas 1080 high, lowest is 968; one
    // row makes the band 336 tall, the button would sit at 706, and drop is 131. Two rows make it
    // 620 tall, the button would sit at 990, and drop stays 0.
    for (Control* part : {get<Control>("Title"), static_cast<Control*>(SUMMARY), static_cast<Control*>(BAND),
                          get<Control>("V")})
        if (part) part->set_position({0, base_y_.at(part->name()) + drop});
    const double below_band = BAND_TOP + drop + band_height + ENDSCENE_GAP;
    // In the same 1080 example, one row puts the button at 837, while two rows ask for 990 and are
    // held at 968.
    ENDSCENE->set_position({(W - ENDSCENE_SIZE.x) / 2, std::min(below_band, lowest)});
}

std::vector<std::string> CompletionIndex::clients_of_week() {
    std::vector<std::string> clients;
    Save* save = Save::get();
    Globals* globals = Globals::get();
    if (save && globals) {
        Value targets = save->data.get("progress").get("goals").get(globals->week).get("targets");
        if (targets.is_dict())
            for (const auto& entry : targets.items()) clients.push_back(entry.first.as_string());
    }
    // Reached with an empty list when the save or Globals is absent, or when the week has no
    // targets. This path returns before the sorting below, which needs target records.
    if (clients.empty()) {
        // No targets stored: the week's roster, in the order it lists them.
        if (auto roster = Roster::for_week(Globals::week_in_play("the completion figures")))
            for (const RosterClient& client : roster->clients()) clients.push_back(client.id);
        // Last resort when the roster is absent or lists nobody.
        if (clients.empty()) clients = client_ids();
        return clients;
    }
    // The marks fall on the first figures, one per client who got what they
    // truly needed: those clients stand first, so each mark lands on its own
    // client's portrait (the rest keep the targets' order).
    Value targets = save->data.get("progress").get("goals").get(globals->week).get("targets");
    // A non-empty list proves that save and globals were both found above. The partition is
    // stable: if only B and D of A, B, C, D got what they needed, the result is B, D, A, C. A need
    // of 0 doesn't count as met.
    std::stable_partition(clients.begin(), clients.end(), [&targets](const std::string& client) {
        Value record = targets.get(client);
        const std::int64_t received = record.get("received").as_int(0);
        const std::int64_t need = record.get("need").as_int(0);
        return received > 0 && need != 0 && received >= need;
    });
    return clients;
}

// Every failed lookup on the way ends in the placeholder, so the caller always has something to
// print.
std::string CompletionIndex::shown_name(const std::string& client) {
    if (client.empty()) return UNKNOWN_NAME;
    // A client's name is learned at the desk: one who never got as far as a
    // decision stays a client.
    Save* save = Save::get();
    Globals* globals = Globals::get();
    if (!globals) return UNKNOWN_NAME;
    if (save) {
        Value record =
            save->data.get("progress").get("goals").get(globals->week).get("targets").get(client);
        // Only a stored record lacking both received and reason means undecided. A client without
        // any record, such as one from the roster fallback, goes on to the name lookup.
        if (record.is_dict() && record.get("received").is_null() && record.get("reason").is_null())
            return UNKNOWN_NAME;
    }
    auto roster = Roster::for_week(globals->week);
    const RosterClient* known = roster ? roster->find(client) : nullptr;
    if (!known) return UNKNOWN_NAME;
    // Learned names are keyed by the roster's tag, not by the client id; the text "CLIENT" counts
    // as not learned yet.
    const Value* name = globals->true_names.find(known->tag);
    if (!name || !name->is_string() || name->as_string() == "CLIENT") return UNKNOWN_NAME;
    return known_as(name->as_string());
}

// Cuts out what stands between the first two quotes and appends whatever follows them. In the
// header's example the quotes are at 10 and 16, giving Rosie, and the rest loses its leading
// space.
std::string CompletionIndex::known_as(const std::string& full) {
    std::size_t open = full.find('"');
    // A missing opening quote leaves close at npos too, so the one test below covers names with no
    // quote or only one.
    std::size_t close = open == std::string::npos ? open : full.find('"', open + 1);
    if (close == std::string::npos) return full;
    std::string surname = full.substr(close + 1);
    // If only spaces or nothing follow the nickname, the search gives npos and the whole surname
    // is erased, leaving the nickname alone.
    surname.erase(0, surname.find_first_not_of(' '));
    return full.substr(open + 1, close - open - 1) + (surname.empty() ? "" : " " + surname);
}

CompletionIndexPerson* CompletionIndex::add_entry() {
    std::unique_ptr<Node> built = SceneRegistry::instance().instantiate(person);
    // Both pointers hold the same node until built lets go of it just below. If the cast fails,
    // built keeps the node of the wrong type and destroys it, and a plain figure takes its place.
    std::unique_ptr<CompletionIndexPerson> figure(dynamic_cast<CompletionIndexPerson*>(built.get()));
    if (figure)
        built.release();
    else
        figure = std::make_unique<CompletionIndexPerson>();
    // With the default of 8, the ninth figure opens the second row. That row has no limit of its
    // own, so a seventeenth goes there as well.
    HBoxContainer* into = static_cast<int>(ROW1->child_count()) < max_per_row ? ROW1 : ROW2;
    auto* added = static_cast<CompletionIndexPerson*>(into->add_child(std::move(figure)));
    // The row owns the figure; entries holds plain pointers in creation order, which the intros
    // and marks follow.
    entries.push_back(added);
    return added;
}

// --- post-end scenes ---

Value CompletionIndex::get_post_scenes() {
    // Clients without a post-end rule get no entry, and get_post_endings skips them.
    Value rules = Value::dict();
    if (auto roster = Roster::for_week(Globals::week_in_play("the post-end rules")))
        for (const RosterClient& client : roster->clients())
            if (client.post_end)
                rules.set(client.id, row(client.post_end->field, client.post_end->value, client.post_end->scene));
    return rules;
}

// Counts the conditions whose field exists in the record with an equal value. An empty set of
// conditions holds, since 0 >= 0.
bool CompletionIndex::is_true(const Value& conditions, const Value& record) {
    std::size_t held = 0;
    for (const auto& [field, value] : conditions.items()) {
        const Value* found = record.find(field);
        if (found && *found == value) ++held;
    }
    return held >= conditions.size();
}

std::vector<std::string> CompletionIndex::get_post_endings() const {
    std::vector<std::string> list;
    Save* save = Save::get();
    Globals* globals = Globals::get();
    if (!save || !globals) return list;
    Value targets = save->data.get("progress").get("goals").get(globals->week).get("targets");
    if (!targets.is_dict()) return list;
    Value rules = get_post_scenes();
    for (const auto& [client, record] : targets.items()) {
        Value rule = rules.get(client);
        if (!rule.is_dict()) continue;
        std::string scene = rule.get("scene").as_string();
        // The scene key is no condition: left in, is_true would look for it in the client's
        // record. The table was built for this call alone, so erasing from it affects nobody else.
        rule.erase("scene");
        if (is_true(rule, record)) list.push_back(scene);
    }
    return list;
}

void CompletionIndex::_unhandled_input(InputEvent& event) { press_way_back(event, ENDSCENE); }

void CompletionIndex::_on_EndScene_pressed() {
    if (Sound* sound = Sound::get()) sound->play_click();
    // One way on: a second press during the fade would work the list out
    // again from a cleared index.
    ENDSCENE->set_disabled(true);
    Globals* globals = Globals::get();
    if (!globals) return;
    // Clearing the index doesn't change the list, which get_post_endings works out from the saved
    // targets.
    globals->temp_comp_index = Value();
    std::vector<std::string> list = get_post_endings();
    if (list.empty()) {
        globals->change_scene("game/Game");
        return;
    }
    Value keys = Value::array();
    for (const std::string& key : list) keys.push_back(key);
    // Stored before the scene change, so the keys are in place when the next scene starts.
    globals->temp_post_end_scenes = keys;
    globals->change_scene("game/SceneManager");
}

}  // namespace qm
