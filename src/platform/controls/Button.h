#pragma once
// A push button with a text on a rounded panel. Its look follows its state:
// normal, hovered (gold border), held down (darker, text nudged down),
// disabled (dimmed), and a gold ring while it holds visible keyboard focus.
// The look is a copy of the default theme that each button may change.
#include <string>

#include "platform/controls/BaseButton.h"
#include "platform/draw/TextLayout.h"

namespace qm {

class Button : public BaseButton {
public:
    explicit Button(std::string name = "Button", std::string text = "");

    const std::string& text() const { return text_; }
    std::string accessible_text() const override;
    void set_text(std::string text);
    HAlign align() const { return align_; }
    void set_align(HAlign a);

    const ButtonLook& look() const { return look_; }
    void set_look(const ButtonLook& look);
    void set_font_size(int size);
    // Sets the text colour of the normal and hovered looks.
    void set_font_color(Color c);
    // No panel until the pointer is over it.
    bool flat() const { return flat_; }
    void set_flat(bool on);

    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;

private:
    const TextLayout& layout() const;

    std::string text_;
    HAlign align_ = HAlign::Center;
    ButtonLook look_ = theme::button();
    bool flat_ = false;
    mutable TextLayout layout_;
    mutable bool dirty_ = true;
};

}  // namespace qm
