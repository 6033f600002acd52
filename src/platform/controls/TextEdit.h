#pragma once
// A read-only box of many lines of plain text on a dark panel, such as the
// developer message log: lines wrap at its width, the wheel and a thin
// scrollbar move through them, and only the lines in view are drawn. Lines
// that did not change keep their layout, so adding a message to a long log
// stays cheap.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/draw/TextLayout.h"

namespace qm {

class TextEdit : public Control {
public:
    explicit TextEdit(std::string name = "TextEdit");

    const std::string& text() const { return text_; }
    const std::string& get_text() const { return text_; }
    void set_text(std::string text);
    void append_text(const std::string& text);
    void clear() { set_text({}); }
    // Lines of the text (line breaks + 1), before wrapping.
    int get_line_count() const;

    bool wrap_enabled() const { return wrap_; }
    void set_wrap_enabled(bool on);
    const TextBoxLook& look() const { return look_; }
    void set_look(const TextBoxLook& look);
    void set_font_size(int size);

    double scroll() const { return scroll_; }
    void set_scroll(double y);
    double max_scroll() const;
    // Brings the last line into view, also when text is added later in the
    // same frame.
    void scroll_to_last_line();

    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;
    void _gui_input(InputEvent& event) override;

private:
    struct Row {
        std::shared_ptr<const TextLayout> layout;
        double y = 0;
    };
    void relayout() const;
    double view_height() const;
    double text_width() const;
    Rect2 thumb_rect() const;

    std::string text_;
    bool wrap_ = true;
    TextBoxLook look_ = theme::text_box();
    double scroll_ = 0;
    bool to_bottom_ = false;
    bool dragging_ = false;
    double drag_offset_ = 0;

    mutable std::vector<Row> rows_;
    mutable std::unordered_map<std::string, std::shared_ptr<const TextLayout>> cache_;
    mutable double content_height_ = 0;
    mutable double laid_width_ = -1;
    mutable bool dirty_ = true;
};

}  // namespace qm
