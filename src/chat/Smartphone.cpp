/*
 * Lays out a phone with a conversation on its screen and two text fields that feed it. Everything
 * is built once in the constructor at fixed canvas positions, the phone's own parts being measured
 * from SCREEN. A button press and the Enter key in a field lead to the same handler, which passes
 * the field's text to the chat box and then clears the field.
 */
#include "chat/Smartphone.h"

#include "chat/ChatBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/controls/LineEdit.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Sprite.h"
#include "ui/OfficeLook.h"

namespace qm {

namespace {

constexpr double HEADER = 64;
constexpr double FIELD_WIDTH = 470;

// Starts from the theme's text box and replaces only what is set here; the rest follows the theme.
TextBoxLook field_look() {
    TextBoxLook look = theme::text_box();
    look.panel = {{0.055, 0.065, 0.11, 0.92}, {0.89, 0.70, 0.36, 0.55}, 2, 12};
    look.font_size = 26;
    look.font_color = story_look::text;
    look.padding = {16, 12};
    return look;
}

}  // namespace

Smartphone::Smartphone() : Control("Smartphone") {
    set_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT));
    set_mouse_filter(MouseFilter::Ignore);

    auto* background = add<Sprite>("Background", "chat/phone.svg");
    // Uncentred, the picture starts at its position, the top left corner, and so covers the canvas
    // exactly.
    background->set_centered(false);
    background->set_picture_size({Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});

    // The contact's name across the top of the screen.
    auto* bar = add<ColorRect>("HeaderBar", Color(0.11, 0.165, 0.29, 0.95));
    bar->set_rect(Rect2(SCREEN.position, {SCREEN.size.x, HEADER}));
    bar->set_mouse_filter(MouseFilter::Ignore);
    auto* header = add<Label>("Header", "Lola Carmen");
    header->set_font(FontStyle::Bold);
    header->set_font_size(28);
    header->set_font_color(story_look::gold_bright);
    header->set_align(HAlign::Center);
    header->set_valign(VAlign::Center);
    header->set_rect(Rect2(SCREEN.position, {SCREEN.size.x, HEADER}));

    // The chat gets what the header leaves: 480 - 24 = 456 wide and 760 - 64 - 16 = 680 high.
    // Placed at 732, 222, it keeps 12 free on either side and 8 above and below.
    CHAT = add<ChatBox>(Vec2{SCREEN.size.x - 24, SCREEN.size.y - HEADER - 16});
    CHAT->set_position(SCREEN.position + Vec2{12, HEADER + 8});

    // Adds a caption with its field beneath and returns the field. The caption is 36 high and the
    // field starts at 44, leaving a gap of 8; for a top of 420 the field runs from 464 to 528.
    auto field = [this](const char* name, const char* caption, const char* hint, Vec2 at) {
        auto* title = add<Label>(std::string(name) + "Caption", caption);
        title->set_font(FontStyle::Bold);
        title->set_font_size(26);
        title->set_font_color(story_look::gold);
        title->set_shadow_color(story_look::text_shadow);
        title->set_rect(Rect2(at, {FIELD_WIDTH, 36}));
        auto* edit = add<LineEdit>(name);
        edit->set_look(field_look());
        edit->set_placeholder(hint);
        edit->set_rect(Rect2(at + Vec2{0, 44}, {FIELD_WIDTH, 64}));
        return edit;
    };
    RECEIVE_TEXT = field("ReceiveText", "A message from Lola", "What Lola writes", {130, 420});
    SEND_TEXT = field("SendText", "Sofia's reply", "What Sofia writes", {1320, 420});

    auto button = [this](const char* name, const char* text, Vec2 at) {
        auto* b = add<Button>(name, text);
        b->set_look(office_look::confirm());
        b->set_focus_mode(FocusMode::All);
        b->set_rect(Rect2(at, {240, 72}));
        return b;
    };
    // The left button starts at 130 + 470 - 240 = 360, so it ends at 600, level with the right
    // edge of its field. The other one starts level with the left edge of its own.
    button("Receive", "Receive", {130 + FIELD_WIDTH - 240, 548})->pressed.connect(this, [this] { _on_Receive_pressed(); });
    button("Send", "Send", {1320, 548})->pressed.connect(this, [this] { _on_Send_pressed(); });
    // The text that comes with the signal is ignored, as the handler reads it from the field
    // itself.
    SEND_TEXT->text_entered.connect(this, [this](const std::string&) { _on_Send_pressed(); });
    RECEIVE_TEXT->text_entered.connect(this, [this](const std::string&) { _on_Receive_pressed(); });
}

Smartphone::~Smartphone() = default;

// The text has to be passed on before the field is cleared, or the message would be empty. Nothing
// is filtered, so an empty field still adds a bubble.
void Smartphone::_on_Send_pressed() {
    CHAT->send(SEND_TEXT->text());
    SEND_TEXT->clear();
}

void Smartphone::_on_Receive_pressed() {
    CHAT->receive(RECEIVE_TEXT->text());
    RECEIVE_TEXT->clear();
}

}  // namespace qm
