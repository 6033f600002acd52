#include "engine/HistoryPanel.h"

#include "engine/LineHistory.h"
#include "engine/StoryLook.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorRect.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextEdit.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Theme.h"

namespace qm {

namespace {
constexpr Rect2 PAGE{260, 90, 1400, 900};
constexpr double TITLE_HEIGHT = 90;
constexpr Vec2 CLOSE_SIZE{200, 56};
}  // namespace

HistoryPanel::HistoryPanel() : CanvasLayer("History", LAYER) {
    // A page of its own rather than a veil over the scene: an opaque fill is
    // the software renderer's fast path, so the panel with 200 lines opens
    // and scrolls within a frame (a full-screen blend alone costs more).
    auto* shade = add<ColorRect>("Shade", Color(0.02, 0.03, 0.06, 1.0));
    shade->set_rect({0, 0, Renderer::CANVAS_WIDTH, Renderer::CANVAS_HEIGHT});
    // Full screen and opaque to the pointer: a click never reaches the story.
    shade->set_mouse_filter(Control::MouseFilter::Stop);
    shade->gui_input.connect(this, [this](InputEvent& e) { _on_Shade_gui_input(e); });

    // Opaque, so the software renderer fills it without blending.
    auto* page = add<ColorRect>("Page", Color(0.055, 0.065, 0.11, 1.0));
    page->set_rect(PAGE);
    page->set_mouse_filter(Control::MouseFilter::Ignore);

    auto* title = add<Label>("Title", "History");
    title->set_font(FontStyle::Bold);
    title->set_font_size(44);
    title->set_font_color(theme::accent_bright);
    title->set_rect({PAGE.position.x + 40, PAGE.position.y + 18, PAGE.size.x - 80, TITLE_HEIGHT - 20});
    title->set_mouse_filter(Control::MouseFilter::Ignore);

    LINES = add<TextEdit>("Lines");
    LINES->set_wrap_enabled(true);
    // The text stands straight on the page: a box of its own would only
    // cost a blend of its whole area every frame.
    TextBoxLook look = LINES->look();
    look.panel = BoxStyle{};
    look.font_size = 30;
    look.padding = {0, 0};
    LINES->set_look(look);
    LINES->set_rect({PAGE.position.x + 40, PAGE.position.y + TITLE_HEIGHT, PAGE.size.x - 80, PAGE.size.y - TITLE_HEIGHT - CLOSE_SIZE.y - 50});

    CLOSE = add<Button>("Close", "Close");
    CLOSE->set_look(story_look::nav_button());
    CLOSE->set_rect({PAGE.position.x + PAGE.size.x - CLOSE_SIZE.x - 40, PAGE.position.y + PAGE.size.y - CLOSE_SIZE.y - 24, CLOSE_SIZE.x, CLOSE_SIZE.y});
    CLOSE->pressed.connect(this, [this] { close(); });

    hide();
}

std::string HistoryPanel::render() {
    std::string text;
    for (const HistoryLine& line : LineHistory::instance().lines()) {
        if (!text.empty()) text += "\n\n";
        if (line.choice) text += "\u25B8 " + line.text;
        else if (line.speaker.empty()) text += line.text;
        else text += line.speaker + ": " + line.text;
    }
    return text;
}

void HistoryPanel::open() {
    // Built once per change of the history, as one text: opening costs one
    // layout of at most 200 lines, never a control per line.
    if (shown_version_ != LineHistory::instance().version()) {
        LINES->set_text(render());
        shown_version_ = LineHistory::instance().version();
    }
    show();
    LINES->scroll_to_last_line();
}

void HistoryPanel::close() { hide(); }

void HistoryPanel::_on_Shade_gui_input(InputEvent& event) {
    if (event.kind == InputEvent::Kind::MouseButton && event.pressed && event.button == SDL_BUTTON_RIGHT) close();
    // Whatever the page does not use stops here.
    if (event.kind == InputEvent::Kind::MouseButton) event.handled = true;
}

}  // namespace qm
