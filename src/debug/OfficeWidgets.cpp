/*
 * Composes the office's widgets over a backdrop and drives them from a row of buttons instead of
 * from the story. The constructor builds the nodes and connects the signals, and _ready then gives
 * the budget and the calendar their starting values. The buttons close the decision panels through
 * hide_panels before doing their own work. What comes back, whether a confirmed amount, a picked
 * question or a clicked object, mostly ends as text on one label through report.
 */
#include "debug/OfficeWidgets.h"

#include "story/SceneKeys.h"
#include "game/Choices.h"
#include "game/GameCalendar.h"
#include "services/Globals.h"
#include "game/HUD.h"
#include "game/Interest.h"
#include "game/Loan.h"
#include "game/Money.h"
#include "game/Notice.h"
#include "game/Table.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "platform/scene/SceneRegistry.h"
#include "ui/ChoiceButton.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {
constexpr double W = Renderer::CANVAS_WIDTH;
constexpr double H = Renderer::CANVAS_HEIGHT;
}  // namespace

OfficeWidgets::OfficeWidgets() : Control("OfficeWidgets") {
    set_rect(Rect2(0, 0, W, H));
    set_mouse_filter(MouseFilter::Ignore);

    auto* background = add<Sprite>("Background", "office/background.svg");
    background->set_centered(false);
    background->set_picture_size({W, H});

    auto* creature = add<CanvasItem>("Creature");
    creature->set_position({960, 500});
    // Without a scene of this name the desk stays empty and the rest of the screen is still built.
    if (auto figure = SceneRegistry::instance().instantiate("characters/monster1")) {
        creature->add_child(std::move(figure));
        // The path starts at the figure's own node, so it can be found only after add_child. A
        // figure without that sprite is left as it is.
        if (auto* body = creature->get<AnimatedSprite>("monster1/Body/Sprite")) body->play("normal_idle");
    }

    TABLE = add<Table>();

    // Alpha is 0, so the rectangle covers the canvas without colouring it. It starts hidden, and
    // this class only hides it again.
    BLOCKER = add<ColorRect>("blocker", Color(0, 0, 0, 0));
    BLOCKER->set_rect(Rect2(0, 0, W, H));
    BLOCKER->hide();

    auto* response = add<Control>("Response");
    response->set_rect(Rect2(0, 0, W, H));
    response->set_mouse_filter(MouseFilter::Ignore);
    LOAN = response->add<Loan>();
    // Subtracting the panel's own width fixes its right edge, here 110 from the canvas edge,
    // whatever SIZE is. The other two panels are placed the same way.
    LOAN->set_position({W - Loan::SIZE.x - 110, 130});
    INTEREST = response->add<Interest>();
    INTEREST->set_position({W - Interest::SIZE.x - 90, 300});
    CHOICES = response->add<Choices>();
    CHOICES->set_position({W - Choices::SIZE.x - 70, 200});
    CHOICES->hide();

    CALENDAR = add<GameCalendar>();
    HUD_ = add<HUD>();

    LAST = add<Label>("Last", "");
    LAST->set_font_size(24);
    LAST->set_font_color(office_look::amber_core);
    LAST->set_shadow_color(story_look::text_shadow);
    LAST->set_rect(Rect2(40, 200, 900, 34));

    auto* row = add<HBoxContainer>("Try");
    row->set_separation(10);
    row->set_position({1010, 48});
    row->set_mouse_filter(MouseFilter::Ignore);
    // Capturing by reference is enough because the lambda is called only inside this constructor.
    // The handlers passed to it outlive the constructor, so they capture just this.
    auto button = [&](const char* name, const char* text, std::function<void()> fn) {
        auto* b = row->add<Button>(name, text);
        ButtonLook look = story_look::nav_button();
        look.font_size = 22;
        b->set_look(look);
        b->pressed.connect(this, std::move(fn));
    };
    button("Loan", "Loan", [this] {
        hide_panels();
        LOAN->show_loan(true);
    });
    button("Interest", "Rate", [this] {
        hide_panels();
        INTEREST->show_slider(true);
    });
    button("Choices", "Choices", [this] {
        hide_panels();
        // The buttons are made anew on each press. Without clearing first, a second press would
        // add the same four again.
        CHOICES->clear_buttons();
        for (const char* q : {"Work", "Family", "Why the money", "Collateral"}) {
            // The short name is the key and the prefixed one the second argument: "Work" goes with
            // "monster1_questions_Work".
            CHOICES->make_button(q, std::string("monster1_questions_") + q, this, [this](ChoiceButton* b) {
                // A picked question stays disabled until Choices is pressed again and the buttons
                // are rebuilt.
                b->set_disabled(true);
                report("picked " + b->key);
            });
        }
        CHOICES->show();
    });
    button("Pay", "Pay out", [this] {
        hide_panels();
        HUD_->lose_money(30000);
    });
    button("Notice", "Notice", [this] {
        hide_panels();
        HUD_->notice()->show_notice(HUD_->notice()->notice_ref["game_intro1_end"], Value("game_intro1_end"),
                                    Value("Welcome"));
    });

    LOAN->confirmed.connect(this, [this](std::int64_t amount) {
        BLOCKER->hide();
        report("loan confirmed: " + money_text(amount));
    });
    // The slider is closed from here, so the panel is gone by the time the rate is reported.
    INTEREST->confirmed.connect(this, [this](double value) {
        INTEREST->show_slider(false);
        report("rate confirmed: " + Interest::rate_text(value));
    });
    // The code may be something other than a string, so its type is checked before as_string. The
    // money display is then sent towards new_budget, provided Globals exists.
    HUD_->notice()->confirmed.connect(this, [this](const Value& code) {
        report("notice confirmed: " + (code.is_string() ? code.as_string() : std::string("(no code)")));
        if (Globals* g = Globals::get()) HUD_->money_tween(g->new_budget);
    });
}

OfficeWidgets::~OfficeWidgets() = default;

void OfficeWidgets::_ready() {
    // Both budget figures are set, and set equal, before init_budget is called below. Without
    // Globals this step is skipped.
    if (Globals* g = Globals::get()) {
        g->budget = 50000;
        g->new_budget = 50000;
    }
    HUD_->init_budget();
    CALENDAR->start_date(9, 9, 2024);
    TABLE->_initialize();
}

// Closes the three decision panels and the blocker, so a button that opens one of them leaves no
// other open. The calendar and the notice are not touched.
void OfficeWidgets::hide_panels() {
    LOAN->show_loan(false);
    INTEREST->show_slider(false);
    CHOICES->hide();
    BLOCKER->hide();
}

// The table's focus is reset first, on both paths. Only "calendar" opens something; any other code
// just has its scene key written on the label, and the screen does not change.
void OfficeWidgets::object_scene(const std::string& item_code) {
    TABLE->reset_focus();
    if (item_code == "calendar") {
        CALENDAR->show_calendar(true);
        return;
    }
    report("the office would start " + scene_keys::object_scene(item_code));
}

void OfficeWidgets::report(const std::string& text) { LAST->set_text(text); }

}  // namespace qm
