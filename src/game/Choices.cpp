/*
 * Keeps a column of choice buttons on a panel that grows and shrinks with them. make_button()
 * appends a button, fades it in, refits the panel and connects the click; clear_buttons() queues
 * the whole column for deletion. Both rely on buttons(), which leaves out whatever is already
 * queued, so a list can be cleared and refilled within one frame. Reading the choices aloud is put
 * off to _process() through the `announce_` flag, so a run of new buttons is read once.
 */
#include "game/Choices.h"

#include <algorithm>

#include "services/SelfVoicing.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/ColorRect.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/Tween.h"
#include "ui/ChoiceButton.h"
#include "ui/OfficeLook.h"

namespace qm {

Choices::Choices() : Control("Choices") {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(MouseFilter::Ignore);
    // The list stands on the office's panel, as the loan pad does, so the
    // room behind (the shelf, the door) never shows through the buttons.
    BACKING = office_look::add_backing(*this, SIZE, 8, "Backing");
    // add_backing() has put a Shadow beside the Backing; it is fetched by name because both must
    // be resized and hidden together.
    SHADOW = get<ColorRect>("Shadow");
    VBOX = add<VBoxContainer>("VBox");
    VBOX->set_separation(SEPARATION);
    VBOX->set_mouse_filter(MouseFilter::Ignore);
    VBOX->set_rect(Rect2(PADDING, PADDING, SIZE.x - 2 * PADDING, SIZE.y - 2 * PADDING));
    TWEEN = add<Tween>("Tween");
    // A list that was filled while hidden gets its reading when it is shown.
    visibility_changed.connect(this, [this] { announce_later(); });
    fit_backing();
}

// Three buttons 60 high need 3 * 60 + 2 * 14 + 2 * 22 = 252. The panel never grows past SIZE.y,
// however many buttons there are.
void Choices::fit_backing() {
    const std::vector<ChoiceButton*> list = buttons();
    double height = 0;
    for (ChoiceButton* b : list) height += b->minimum_size().y;
    if (!list.empty()) height += SEPARATION * static_cast<double>(list.size() - 1) + 2 * PADDING;
    for (ColorRect* part : {BACKING, SHADOW}) {
        part->set_visible(!list.empty());
        part->set_size({SIZE.x, std::min(height, SIZE.y)});
    }
}

Choices::~Choices() = default;

ChoiceButton* Choices::make_button(const std::string& text, const std::string& key, const SignalOwner* receiver,
                                   std::function<void(ChoiceButton*)> handler) {
    // The button is added first, so the count below includes it: the first waits 0 s, the second
    // 0.06 s, the sixth 0.3 s, and later ones no longer than that.
    auto* button = VBOX->add<ChoiceButton>();
    button->set_text(text);
    button->key = key;
    // The list comes in one button after another, each fading up in turn.
    const double delay = std::min(INTRO_STAGGER * static_cast<double>(buttons().size() - 1), 0.3);
    // Transparent from the start, or the button would show at full strength while its delay runs.
    button->set_modulate({1, 1, 1, 0});
    TWEEN->interpolate_color(
        "intro", [button](Color c) { button->set_modulate(c); }, {1, 1, 1, 0}, Color::white(), INTRO_SECONDS, delay,
        button);
    TWEEN->start();
    announce_later();
    // Buttons being cleared are not counted, so the panel fades in again for the first button of a
    // refilled list.
    if (buttons().size() == 1) {
        // The panel comes up with the first button.
        for (ColorRect* part : {BACKING, SHADOW}) {
            part->set_modulate({1, 1, 1, 0});
            TWEEN->interpolate_color(
                "intro", [part](Color c) { part->set_modulate(c); }, {1, 1, 1, 0}, Color::white(), INTRO_SECONDS, 0,
                part);
        }
        TWEEN->start();
    }
    fit_backing();
    if (handler) {
        if (receiver)
            button->clicked.connect(receiver, std::move(handler));
        else
            button->clicked.connect(std::move(handler));
    }
    return button;
}

// Deletion is deferred, so a click handler can clear the list without destroying the button whose
// signal is still running.
void Choices::clear_buttons() {
    for (const auto& child : VBOX->children())
        if (dynamic_cast<ChoiceButton*>(child.get())) child->queue_free();
    fit_backing();
}

void Choices::announce_later() {
    if (!SelfVoicing::on()) return;
    announce_ = true;
    if (SceneTree* t = tree()) t->wake_in(0);
}

void Choices::_process(double) {
    if (!announce_) return;
    // The flag drops before the visibility test, so a request made while hidden is discarded;
    // visibility_changed raises a new one.
    announce_ = false;
    if (!is_visible_in_tree()) return;
    std::vector<std::string> captions;
    for (ChoiceButton* b : buttons())
        if (!b->is_disabled()) captions.push_back(b->text());
    SelfVoicing::say_choices(captions);
}

std::vector<ChoiceButton*> Choices::buttons() const {
    std::vector<ChoiceButton*> out;
    for (const auto& child : VBOX->children())
        if (auto* b = dynamic_cast<ChoiceButton*>(child.get()); b && !b->is_queued_for_deletion()) out.push_back(b);
    return out;
}

}  // namespace qm
