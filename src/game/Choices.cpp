#include "game/Choices.h"

#include "platform/controls/BoxContainer.h"
#include "ui/ChoiceButton.h"

namespace qm {

Choices::Choices() : Control("Choices") {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(MouseFilter::Ignore);
    VBOX = add<VBoxContainer>("VBox");
    VBOX->set_separation(14);
    VBOX->set_mouse_filter(MouseFilter::Ignore);
    VBOX->set_rect(Rect2(0, 0, SIZE.x, SIZE.y));
}

Choices::~Choices() = default;

ChoiceButton* Choices::make_button(const std::string& text, const std::string& key, const SignalOwner* receiver,
                                   std::function<void(ChoiceButton*)> handler) {
    auto* button = VBOX->add<ChoiceButton>();
    button->set_text(text);
    button->key = key;
    if (handler) {
        if (receiver)
            button->clicked.connect(receiver, std::move(handler));
        else
            button->clicked.connect(std::move(handler));
    }
    return button;
}

void Choices::clear_buttons() {
    for (const auto& child : VBOX->children())
        if (dynamic_cast<ChoiceButton*>(child.get())) child->queue_free();
}

std::vector<ChoiceButton*> Choices::buttons() const {
    std::vector<ChoiceButton*> out;
    for (const auto& child : VBOX->children())
        if (auto* b = dynamic_cast<ChoiceButton*>(child.get()); b && !b->is_queued_for_deletion()) out.push_back(b);
    return out;
}

}  // namespace qm
