#include "game/OfficeStandIns.h"

#include <cstdlib>

#include "game/Globals.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/GridContainer.h"
#include "platform/controls/HSlider.h"
#include "platform/controls/Label.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Tween.h"

namespace qm {

namespace {

std::string money(std::int64_t n) { return "\u20b1" + Globals::number_format(n); }

void backdrop(Control* c, Vec2 size) {
    auto* box = c->add<ColorRect>("Panel", Color{0.09, 0.09, 0.13, 0.94});
    box->set_rect({0, 0, size.x, size.y});
    box->set_corner_radius(12);
    box->set_mouse_filter(Control::MouseFilter::Ignore);
    c->set_size(size);
}

}  // namespace

ChoiceButton::ChoiceButton() : Button("ChoiceButton") {
    set_custom_minimum_size({520, 64});
    pressed.connect(this, [this] { clicked.emit(this); });
}

Choices::Choices() : Control("Choices") {
    set_mouse_filter(MouseFilter::Ignore);
    VBox = add<VBoxContainer>("VBox");
    VBox->set_separation(12);
    hide();
}

void Choices::make_button(const std::string& text, const std::string& key, std::function<void(ChoiceButton*)> handler) {
    auto* b = VBox->add<ChoiceButton>();
    b->set_text(text);
    b->key = key;
    b->clicked.connect(this, std::move(handler));
}

void Choices::clear_buttons() {
    for (const auto& child : VBox->children()) child->queue_free();
}

Loan::Loan() : Control("Loan") {
    backdrop(this, {420, 620});
    AMOUNT = add<Label>("Amount", "\u20b10");
    AMOUNT->set_rect({20, 20, 380, 70});
    AMOUNT->set_font_size(44);
    auto* pad = add<GridContainer>("Numpad");
    pad->set_columns(3);
    pad->set_separation(10, 10);
    pad->set_position({30, 110});
    static const char* captions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", "<"};
    for (int i = 0; i < 12; ++i) {
        auto* key = pad->add<Button>("Key" + std::to_string(i + 1), captions[i]);
        key->set_custom_minimum_size({110, 90});
        key->pressed.connect(this, [this, i] {
            if (i < 9) append_key(std::to_string(i + 1));
            else if (i == 9) active_string = "";
            else if (i == 10) append_key("0");
            else erase_key();
            update_keycode();
        });
    }
    auto* confirm = add<Button>("ConfirmLoan", "Confirm");
    confirm->set_rect({30, 530, 360, 70});
    confirm->pressed.connect(this, [this] {
        std::int64_t amount = std::atoll(active_string.c_str());
        loan_mode = showing = false;
        hide();
        confirmed.emit(amount);
    });
    hide();
}

void Loan::show_loan(bool on) {
    if (on)
        if (auto* blocker = dynamic_cast<Control*>(get_node("../../blocker"))) blocker->show();
    loan_mode = showing = on;
    set_visible(on);
    active_string = "0";
    update_keycode();
}

void Loan::append_key(const std::string& digit) {
    if (active_string == "0") active_string = digit;
    else if (active_string.size() < 7) active_string += digit;
}

void Loan::erase_key() {
    if (!active_string.empty()) active_string.pop_back();
}

void Loan::update_keycode() {
    if (active_string.empty() || std::atoll(active_string.c_str()) < 0) active_string = "0";
    AMOUNT->set_text(money(std::atoll(active_string.c_str())));
}

Interest::Interest() : Control("Interest") {
    backdrop(this, {520, 260});
    SLIDER = add<HSlider>("HSlider");
    SLIDER->set_range(0, 20, 1);
    SLIDER->set_rect({30, 110, 460, 40});
    AMOUNT = add<Label>("Amount", "0%");
    AMOUNT->set_rect({30, 30, 460, 60});
    AMOUNT->set_font_size(40);
    SLIDER->value_changed.connect(this, [this](double v) { AMOUNT->set_text(std::to_string(static_cast<int>(v)) + "%"); });
    auto* confirm = add<Button>("ConfirmInterest", "Confirm");
    confirm->set_rect({30, 170, 460, 64});
    confirm->pressed.connect(this, [this] { confirmed.emit(SLIDER->value()); });
    hide();
}

void Interest::show_slider(bool on) { set_visible(on); }

Notice::Notice() : Control("Notice") {
    set_pause_mode(PauseMode::Process);
    set_rect({560, 240, 800, 560});
    backdrop(this, {800, 560});
    NOTIFICATION = add<RichTextLabel>("NOTIFICATION");
    NOTIFICATION->set_rect({40, 90, 720, 340});
    NAME = NOTIFICATION->add<Label>("NAME", "");
    NAME->set_rect({0, -70, 720, 60});
    NAME->set_font_size(40);
    auto* confirm = add<Button>("Confirm", "OK");
    confirm->set_rect({280, 460, 240, 70});
    confirm->pressed.connect(this, [this] {
        showing = false;
        if (SceneTree* t = tree()) t->set_paused(false);
        hide();
        confirmed.emit(notice_code);
    });
    notice_ref.set("game_intro1_end",
                   "[center]This is your first night at the\n[color=#01d300]Orvane Lending Services Inc[/color].\n\n"
                   "Your budget for tonight is %%BUDGET%%. Use your best judgement to select the best client to "
                   "give loans and be wary of fraud.\n\nGoodluck!");
    hide();
}

void Notice::show_notice(const std::string& content, const Value& code, const Value& title) {
    std::int64_t nb = Globals::get() ? Globals::get()->new_budget : 0;
    filters.set("%%BUDGET%%", "[color=#01d300]" + money(nb) + "[/color]");
    std::string text = content;
    for (const auto& [k, v] : filters.items()) {
        std::string from = k.as_string();
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + v.as_string().size()))
            text.replace(at, from.size(), v.as_string());
    }
    if (title.is_string()) NAME->set_text(title.as_string());
    NOTIFICATION->set_text(text);
    show();
    notice_code = code;
    showing = true;
    if (SceneTree* t = tree()) t->set_paused(true);
}

HUD::HUD() : CanvasLayer("HUD", 10) {
    auto* info = add<Control>("Info");
    info->set_rect({1460, 30, 420, 90});
    BUDGET = info->add<Label>("Amount", "");
    BUDGET->set_rect({0, 0, 420, 50});
    BUDGET->set_font_size(40);
    info->add<Control>("Gains");
    auto* info2 = add<Control>("Info2");
    info2->set_rect({1460, 100, 420, 60});
    LOANS = info2->add<Label>("Amount", "");
    LOANS->set_rect({0, 0, 420, 40});
    LOANS->set_font_size(28);
    info2->add<Control>("Gains");
    TWEEN = add<Tween>("Tween");
    TWEEN->tween_all_completed.connect(this, [this] { tween_done.emit(); });
    NOTICE = add<Notice>();
}

void HUD::update_HUD() {
    Globals* g = Globals::get();
    if (!g) return;
    if (g->budget != shown_budget_) BUDGET->set_text(money(shown_budget_ = g->budget));
    if (g->loans != shown_loans_) LOANS->set_text(money(shown_loans_ = g->loans));
}

void HUD::_process(double) { update_HUD(); }

void HUD::money_tween(std::int64_t amount, bool add, bool) {
    Globals* g = Globals::get();
    if (!g) return;
    double from = static_cast<double>(g->budget);
    double to = add ? from + static_cast<double>(amount) : from - static_cast<double>(amount);
    TWEEN->interpolate("budget", [g](double v) { g->budget = static_cast<std::int64_t>(v); }, from, to, 1.5);
    TWEEN->start();
}

void HUD::loan_tween(std::int64_t amount, bool add) {
    Globals* g = Globals::get();
    if (!g) return;
    double from = static_cast<double>(g->loans);
    double to = add ? from + static_cast<double>(amount) : from - static_cast<double>(amount);
    TWEEN->interpolate("loans", [g](double v) { g->loans = static_cast<std::int64_t>(v); }, from, to, 1.5);
    TWEEN->start();
}

void HUD::lose_money(std::int64_t amount, bool lose) {
    money_tween(amount, !lose);
    loan_tween(amount, lose);
}

Table::Table() : Control("Table") {
    set_rect({0, 0, 1920, 1080});
    set_mouse_filter(MouseFilter::Ignore);
    auto* mirror = add<Control>("Mirror");
    mirror->set_rect({1500, 300, 260, 300});
    mirror->set_mouse_filter(MouseFilter::Ignore);
    FACE = mirror->add<AnimatedSprite>("Face");
}

GameCalendar::GameCalendar() : Control("GameCalendar") { hide(); }

void GameCalendar::start_date(int, int, int) {}

void GameCalendar::show_calendar(bool on) {
    showing = on;
    set_visible(on);
}

SceneManager::SceneManager() : Control("CutsceneManager") { set_mouse_filter(MouseFilter::Ignore); }

void SceneManager::start_cutscene(const std::string& key) {
    std::string k = key;
    for (std::size_t at = k.find("%%_"); at != std::string::npos; at = k.find("%%_")) k.erase(at, 3);
    story_update.emit(true, k);
}

}  // namespace qm
