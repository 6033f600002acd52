#pragma once
// A one-line text field: the player clicks it (or tabs to it) and types.
// Typed text arrives as text events in UTF-8 and is added at the end;
// Backspace takes away the last character, Enter raises text_entered. While
// it has the focus a caret blinks after the text; when the text is longer
// than the field, its end stays in view. A placeholder shows, dimmed, while
// the field is empty.
#include <string>

#include "platform/controls/Control.h"
#include "platform/draw/TextLayout.h"

namespace qm {

class LineEdit : public Control {
public:
    static constexpr double CARET_PERIOD = 1.0;

    explicit LineEdit(std::string name = "LineEdit");

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    void clear() { set_text({}); }
    const std::string& placeholder() const { return placeholder_; }
    void set_placeholder(std::string text);
    // 0: no limit; otherwise the most characters (code points) it takes.
    int max_length() const { return max_length_; }
    void set_max_length(int n) { max_length_ = n; }

    const TextBoxLook& look() const { return look_; }
    void set_look(const TextBoxLook& look);

    // A change made by typing (not by set_text).
    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_entered;

    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;
    void _gui_input(InputEvent& event) override;
    void _process(double delta) override;
    void _state_changed() override;

private:
    const TextLayout& layout() const;

    std::string text_;
    std::string placeholder_;
    int max_length_ = 0;
    TextBoxLook look_ = theme::text_box();
    double caret_time_ = 0;
    bool caret_on_ = true;
    mutable TextLayout layout_;
    mutable bool dirty_ = true;
};

}  // namespace qm
