/*
 * Writes the night's lending on a paper page: who came, what was lent and on which terms, or why
 * not, with the totals below. open takes a week record, has lay_out build the page from it and
 * plays the panel in; close plays it out and raises closed. The drawn page and entries_text both
 * get their rows from entries, so they agree on who is listed. The page's height follows from its
 * rows, so places are worked out from top to bottom and the frame is sized last.
 */
#include "game/Ledger.h"

#include <algorithm>
#include <utility>

#include "story/Roster.h"
#include "story/SceneKeys.h"

#include "game/Game.h"
#include "services/Globals.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Theme.h"
#include "platform/input/InputMap.h"
#include "platform/scene/AnimationPlayer.h"
#include "ui/CalendarGrid.h"
#include "ui/CompletionIndex.h"
#include "ui/OfficeLook.h"
#include "ui/PanelIntro.h"

namespace qm {

namespace {

// Positions across the page: the RULE_ values are the x of the upright lines between columns, and
// a cell stops CELL_PAD short of the next line. The Lent cell, for instance, runs from 430 to 650
// - 16 = 634.
constexpr double PAGE_W = 1400;
constexpr double COL_CLIENT = 70;
constexpr double RULE_LENT = 430;
constexpr double RULE_ASKED = 650;
constexpr double RULE_TERMS = 870;
constexpr double MARGIN_RIGHT = 50;
constexpr double CELL_PAD = 16;
constexpr double TABLE_TOP = 108;
constexpr double HEAD_H = 44;
constexpr double ROW_H = 56;
constexpr double EARNED_H = 28;
constexpr double TOTAL_H = 48;
constexpr double PAGE_BOTTOM = 36;
constexpr Vec2 CLOSE_SIZE{220, 60};

constexpr Color PAPER_COLOR{0.937, 0.902, 0.824};
constexpr Color SPINE_COLOR{0.36, 0.12, 0.10};
// A fountain pen's blue-black, and the same ink thinner for what is only noted.
constexpr Color HAND_INK{0.11, 0.16, 0.33};
constexpr Color HAND_FAINT{0.30, 0.36, 0.50};
constexpr Color HAND_RED{0.62, 0.13, 0.16};
constexpr Color HAND_EARNED{0.54, 0.29, 0.07};
constexpr Color HEAD_INK{0.36, 0.12, 0.10};
constexpr Color RULE_BLUE{0.247, 0.353, 0.525, 0.45};
constexpr Color RULE_RED{0.91, 0.204, 0.29, 0.55};
constexpr Color RULE_INK{0.043, 0.063, 0.125, 0.8};

// The first stands for a record without targets, the second for one in which no client has been
// decided; entries_text and lay_out keep the two apart in the same way.
constexpr const char* NO_WEEK = "No week is in play.";
constexpr const char* NOBODY_YET = "Nobody has been served yet tonight.";
// The arrival order of the night, which the page follows.
std::vector<std::string> arrival_order() {
    auto roster = Roster::for_week(Globals::week_in_play("the ledger"));
    return roster ? roster->arrival_order() : std::vector<std::string>{};
}

std::string money(std::int64_t amount) { return "\u20b1" + Globals::number_format(amount); }

// "customer1_collateral_wedding_ring" → "Wedding Ring".
std::string choice_label(const Value& key, const std::string& client, const std::string& stage) {
    // An empty result means there is nothing to show, and the callers then leave out the term or
    // the colon before it.
    if (!key.is_string()) return "";
    return Game::button_caption(scene_keys::member_of(key.as_string(), scene_keys::stage_key(client, stage)));
}

std::string client_name(const std::string& client) {
    std::string tag;
    // true_names is searched by the client id in capitals. The cast to unsigned char is needed
    // because toupper is undefined for negative char values.
    for (char c : client) tag += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (Globals* globals = Globals::get())
        if (const Value* name = globals->true_names.find(tag); name && name->is_string()) return name->as_string();
    return Game::title_case(client);
}

std::string rate_text(double rate) {
    // to_string writes six decimals, so 12.5 arrives as "12.500000" and leaves as "12.5%"; 5 is
    // first cut to "5." and then loses the point as well.
    std::string text = std::to_string(rate);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + "%";
}

}  // namespace

Ledger::Ledger() : Control("Ledger") {
    set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    // The root covers the canvas and stops the mouse while the shade and the paper ignore it, so a
    // click beside the Close button ends here and not in the office.
    set_mouse_filter(MouseFilter::Stop);

    auto* shade = add<ColorRect>("Shade", Color(0.01, 0.02, 0.05, 0.55));
    shade->set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    shade->set_mouse_filter(MouseFilter::Ignore);

    PAGE = add<Control>("Page");
    PAGE->set_mouse_filter(MouseFilter::Ignore);
    PAPER = PAGE->add<ColorRect>("Paper", PAPER_COLOR);
    PAPER->set_mouse_filter(MouseFilter::Ignore);
    SPINE = PAGE->add<ColorRect>("Spine", SPINE_COLOR);
    SPINE->set_mouse_filter(MouseFilter::Ignore);

    auto* title = PAGE->add<Label>("Title", "Tonight's ledger");
    title->set_font(FontStyle::Serif);
    title->set_font_size(44);
    title->set_font_color(office_look::ink);
    title->set_rect({COL_CLIENT, 26, 700, 60});
    title->set_mouse_filter(MouseFilter::Ignore);

    DATE = PAGE->add<Label>("Date", "");
    DATE->set_font(FontStyle::Hand);
    DATE->set_font_size(36);
    DATE->set_font_color(HAND_INK);
    DATE->set_align(HAlign::Right);
    DATE->set_rect({PAGE_W - 560 - MARGIN_RIGHT, 34, 560, 50});
    DATE->set_mouse_filter(MouseFilter::Ignore);

    ENTRIES = PAGE->add<Control>("Entries");
    ENTRIES->set_mouse_filter(MouseFilter::Ignore);
    TOTALS = PAGE->add<Control>("Totals");
    TOTALS->set_mouse_filter(MouseFilter::Ignore);

    CLOSE = PAGE->add<Button>("Close", "Close");
    CLOSE->set_look(office_look::confirm());
    CLOSE->set_size(CLOSE_SIZE);
    CLOSE->pressed.connect(this, [this] { close(); });

    ANIM = add<AnimationPlayer>("Anim");
    add_panel_intro(*ANIM, *this, {0, 0}, {0, 24}, 0.35);
    hide_when_closed(*ANIM, *this);
    // An empty Value is laid out as a page with no week, so every part has its size and place
    // before the first open.
    lay_out(Value());
    hide();
}

// Turns the week's targets into rows, in order of arrival and with the choices already put into
// words. A client in targets but not in the arrival order gets no row, and a record without a
// targets dictionary gives an empty list.
std::vector<Ledger::Entry> Ledger::entries(const Value& week_record) {
    std::vector<Entry> list;
    const Value* targets = week_record.is_dict() ? week_record.find("targets") : nullptr;
    if (!targets || !targets->is_dict()) return list;
    bool ended = week_record.get("end").is_bool() && week_record.get("end").as_bool();
    Value rules = CompletionIndex::get_post_scenes();

    for (const std::string& client : arrival_order()) {
        const Value* record = targets->find(client);
        if (!record || !record->is_dict()) continue;
        Value received = record->get("received");
        Value reason = record->get("reason");
        // Neither an amount nor a reason means that nothing has been decided for this client yet,
        // so there is no row.
        if (received.is_null() && reason.is_null()) continue;

        Entry entry;
        entry.name = client_name(client);
        entry.asked = record->get("target").as_int();
        // Zero, or anything but a number, counts as a refusal even when no reason is recorded; the
        // page then says only "Refused".
        if (!received.is_number() || received.as_int() == 0) {
            entry.refused = true;
            entry.reason = choice_label(reason, client, "reason");
        } else {
            entry.lent = received.as_int();
            entry.collateral = choice_label(record->get("collateral"), client, "collateral");
            if (record->get("interest").is_number()) entry.interest = rate_text(record->get("interest").as_real());
            entry.deadline = choice_label(record->get("deadline"), client, "deadline");
        }
        // Whether a client earned a scene is worked out only once the record's end flag is true.
        if (ended) {
            Value rule = rules.get(client);
            if (rule.is_dict()) {
                // The scene entry is taken off first, so that only the rest of the rule is tested
                // against the client's record.
                rule.erase("scene");
                entry.earned = CompletionIndex::is_true(rule, *record);
            }
        }
        list.push_back(std::move(entry));
    }
    return list;
}

// Gives the rows as plain text, one block per client with a blank line between. A loan of 500 to a
// client who asked for 800 has the name, then "Lent ₱500 of ₱800 asked", then one indented line
// for each term that is known.
std::string Ledger::entries_text(const Value& week_record) {
    const Value* targets = week_record.is_dict() ? week_record.find("targets") : nullptr;
    if (!targets || !targets->is_dict()) return NO_WEEK;
    std::string text;
    for (const Entry& e : entries(week_record)) {
        std::string entry = e.name + "\n";
        if (e.refused) {
            entry += "   Refused" + (e.reason.empty() ? std::string() : ": " + e.reason);
        } else {
            entry += "   Lent " + money(e.lent) + " of " + money(e.asked) + " asked";
            if (!e.collateral.empty()) entry += "\n   Collateral: " + e.collateral;
            if (!e.interest.empty()) entry += "\n   Interest: " + e.interest;
            if (!e.deadline.empty()) entry += "\n   Deadline: " + e.deadline;
        }
        if (e.earned) entry += "\n   Earned a scene after the night";
        text += (text.empty() ? "" : "\n\n") + entry;
    }
    return text.empty() ? NOBODY_YET : text;
}

std::string Ledger::date_text(const Value& week_record) {
    Value date = week_record.is_dict() ? week_record.get("date") : Value();
    if (!date.is_dict()) return "";
    std::int64_t month = date.get("month").as_int();
    std::int64_t day = date.get("day").as_int();
    std::int64_t year = date.get("year").as_int();
    // The check must come before the lookup, because month - 1 indexes the name table: 1 to 12
    // becomes 0 to 11. A date out of range leaves its place on the page blank.
    if (month < 1 || month > 12 || day < 1 || day > 31) return "";
    return std::to_string(day) + " " + CalendarGrid::MONTH_NAMES[month - 1] + " " + std::to_string(year);
}

void Ledger::lay_out(const Value& week_record) {
    DATE->set_text(date_text(week_record));
    // Rows left from the last call go first. Taking child 0 until none is left avoids stepping
    // through a list that shrinks meanwhile.
    for (Control* table : {ENTRIES, TOTALS})
        while (table->child_count() > 0) table->remove_child(table->child(0));

    auto add_label = [](Control& parent, const std::string& name, const std::string& text, FontStyle font,
                        int size, Color color, Rect2 rect, HAlign align = HAlign::Left) {
        auto* label = parent.add<Label>(name, text);
        label->set_font(font);
        label->set_font_size(size);
        label->set_font_color(color);
        label->set_align(align);
        label->set_valign(VAlign::Center);
        label->set_rect(rect);
        label->set_mouse_filter(MouseFilter::Ignore);
        return label;
    };
    auto add_rule = [](Control& parent, const std::string& name, Rect2 rect, Color color) {
        auto* rule = parent.add<ColorRect>(name, color);
        rule->set_rect(rect);
        rule->set_mouse_filter(MouseFilter::Ignore);
    };

    // The heads of the columns, printed in the book.
    const double table_w = PAGE_W - COL_CLIENT - MARGIN_RIGHT;
    // y runs down the table and gives each row its place. table_w is 1400 - 70 - 50 = 1280; the
    // level rules start 12 further left and are 12 longer, so they end at 1350, on the right
    // margin.
    double y = 0;
    add_label(*ENTRIES, "HeadClient", "Client", FontStyle::Bold, 22, HEAD_INK, {COL_CLIENT, y, 300, HEAD_H});
    add_label(*ENTRIES, "HeadLent", "Lent (\u20b1)", FontStyle::Bold, 22, HEAD_INK,
              {RULE_LENT, y, RULE_ASKED - RULE_LENT - CELL_PAD, HEAD_H}, HAlign::Right);
    add_label(*ENTRIES, "HeadAsked", "Asked (\u20b1)", FontStyle::Bold, 22, HEAD_INK,
              {RULE_ASKED, y, RULE_TERMS - RULE_ASKED - CELL_PAD, HEAD_H}, HAlign::Right);
    add_label(*ENTRIES, "HeadTerms", "Terms, or why refused", FontStyle::Bold, 22, HEAD_INK,
              {RULE_TERMS + CELL_PAD, y, PAGE_W - MARGIN_RIGHT - RULE_TERMS - CELL_PAD, HEAD_H});
    y += HEAD_H;
    add_rule(*ENTRIES, "HeadRule", {COL_CLIENT - 12, y, table_w + 12, 3}, RULE_RED);

    const std::vector<Entry> list = entries(week_record);
    const bool has_week = week_record.is_dict() && week_record.find("targets") &&
                          week_record.find("targets")->is_dict();
    std::int64_t lent = 0;
    int n = 0;
    for (const Entry& e : list) {
        ++n;
        auto* row = ENTRIES->add<Control>("Row" + std::to_string(n));
        row->set_mouse_filter(MouseFilter::Ignore);
        // A row is 56 high, or 84 with the extra line about an earned scene. A plain row followed
        // by an earned one takes y from 44 to 100 and then to 184.
        const double h = ROW_H + (e.earned ? EARNED_H : 0);
        row->set_rect({0, y, PAGE_W, h});
        add_label(*row, "Client", CompletionIndex::known_as(e.name), FontStyle::Hand, 32, HAND_INK,
                  {COL_CLIENT, 0, RULE_LENT - COL_CLIENT - CELL_PAD, ROW_H});
        add_label(*row, "Lent", e.refused ? "-" : Globals::number_format(e.lent), FontStyle::Hand, 32,
                  e.refused ? HAND_FAINT : HAND_INK, {RULE_LENT, 0, RULE_ASKED - RULE_LENT - CELL_PAD, ROW_H},
                  HAlign::Right);
        add_label(*row, "Asked", Globals::number_format(e.asked), FontStyle::Hand, 32, HAND_FAINT,
                  {RULE_ASKED, 0, RULE_TERMS - RULE_ASKED - CELL_PAD, ROW_H}, HAlign::Right);
        std::string terms;
        if (e.refused) {
            terms = "Refused" + (e.reason.empty() ? std::string() : ": " + e.reason);
        } else {
            // Only known terms are joined, so a missing one leaves no stray dot: a collateral and
            // a rate alone read "Wedding Ring · 5%".
            for (const std::string* t : {&e.collateral, &e.interest, &e.deadline})
                if (!t->empty()) terms += (terms.empty() ? "" : " \u00b7 ") + *t;
        }
        add_label(*row, "Terms", terms, FontStyle::Hand, 30, e.refused ? HAND_RED : HAND_INK,
                  {RULE_TERMS + CELL_PAD, 0, PAGE_W - MARGIN_RIGHT - RULE_TERMS - CELL_PAD, ROW_H});
        // This line runs from 56 - 8 = 48 to 76 within the row's 84, tucked up under the terms and
        // set in by 20.
        if (e.earned)
            add_label(*row, "Earned", "earned a scene after the night", FontStyle::Hand, 26, HAND_EARNED,
                      {RULE_TERMS + CELL_PAD + 20, ROW_H - 8, PAGE_W - MARGIN_RIGHT - RULE_TERMS - CELL_PAD, EARNED_H});
        y += h;
        // y already points below the row, so y - 2 lays the line on the row's own last two units.
        add_rule(*ENTRIES, "Rule" + std::to_string(n), {COL_CLIENT - 12, y - 2, table_w + 12, 2}, RULE_BLUE);
        lent += e.lent;
    }
    // The columns run through the entries only, never through the line
    // that says there are none.
    const double columns_h = y;
    // The loop drew nothing in this case, so the name Rule1 is free. The table becomes 44 + 56 =
    // 100 high, while the column lines keep to the 44 of the heads.
    if (list.empty()) {
        add_label(*ENTRIES, "Nobody", has_week ? NOBODY_YET : NO_WEEK, FontStyle::Hand, 32, HAND_FAINT,
                  {COL_CLIENT, y, table_w, ROW_H});
        y += ROW_H;
        add_rule(*ENTRIES, "Rule1", {COL_CLIENT - 12, y - 2, table_w + 12, 2}, RULE_BLUE);
    }
    const double table_h = y;
    ENTRIES->set_rect({0, TABLE_TOP, PAGE_W, table_h});
    // The red rules between the columns run from the heads to the last entry.
    for (auto [name, x] : {std::pair{"RuleLent", RULE_LENT}, {"RuleAsked", RULE_ASKED}, {"RuleTerms", RULE_TERMS}})
        add_rule(*ENTRIES, name, {x, 0, 2, columns_h}, RULE_RED);

    // The night's totals under a double rule.
    const std::int64_t budget = has_week ? week_record.get("budget").as_int() : 0;
    add_rule(*TOTALS, "Double1", {COL_CLIENT - 12, 6, table_w + 12, 2}, RULE_INK);
    add_rule(*TOTALS, "Double2", {COL_CLIENT - 12, 12, table_w + 12, 2}, RULE_INK);
    add_label(*TOTALS, "LentHead", "Lent tonight", FontStyle::Serif, 26, office_look::ink,
              {COL_CLIENT, 20, RULE_LENT - COL_CLIENT, TOTAL_H});
    add_label(*TOTALS, "Lent", Globals::number_format(lent), FontStyle::Hand, 34, HAND_INK,
              {RULE_LENT, 20, RULE_ASKED - RULE_LENT - CELL_PAD, TOTAL_H}, HAlign::Right);
    add_label(*TOTALS, "KeptHead", "Kept in the till", FontStyle::Serif, 26, office_look::ink,
              {COL_CLIENT, 20 + TOTAL_H, RULE_LENT - COL_CLIENT, TOTAL_H});
    // A budget below zero is written as 0.
    add_label(*TOTALS, "Kept", Globals::number_format(std::max<std::int64_t>(0, budget)), FontStyle::Hand, 34,
              HAND_INK, {RULE_LENT, 20 + TOTAL_H, RULE_ASKED - RULE_LENT - CELL_PAD, TOTAL_H}, HAlign::Right);
    const double totals_h = 20 + 2 * TOTAL_H;
    TOTALS->set_rect({0, TABLE_TOP + table_h, PAGE_W, totals_h});

    // The page is as tall as what is written on it.
    const double close_y = TABLE_TOP + table_h + totals_h - CLOSE_SIZE.y;
    // The button belongs to the page, not to TOTALS, so its y is counted from the top of the page;
    // its lower edge lines up with that of the totals.
    CLOSE->set_position({PAGE_W - MARGIN_RIGHT - CLOSE_SIZE.x, close_y});
    // With two plain rows the table is 44 + 2 * 56 = 156 high and the totals 20 + 2 * 48 = 116, so
    // the page comes to 108 + 156 + 116 + 36 = 416.
    const double page_h = TABLE_TOP + table_h + totals_h + PAGE_BOTTOM;
    // The page is centred, but a long night never pushes its top above 24, so the title stays in
    // view.
    const double top = std::max(24.0, (Renderer::CANVAS_HEIGHT - page_h) / 2);
    PAGE->set_rect({(Renderer::CANVAS_WIDTH - PAGE_W) / 2, top, PAGE_W, page_h});
    PAPER->set_rect({0, 0, PAGE_W, page_h});
    SPINE->set_rect({0, 0, 26, page_h});
}

// The record is read here, once; a change made to it while the page is open does not show until
// the page is laid out again.
void Ledger::open(const Value& week_record) {
    lay_out(week_record);
    showing = true;
    play_panel_intro(*ANIM, *this, true);
}

// The guard makes a second call harmless, so closed is raised once for each open. It goes out as
// the closing animation starts, not when that ends, so a listener must not take the page to be
// gone from the screen yet.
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
        // Marking the event as handled keeps the same press from also cancelling something behind
        // the ledger.
        event.handled = true;
        close();
    }
}

}  // namespace qm
