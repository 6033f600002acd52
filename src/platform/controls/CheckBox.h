#pragma once
// A box that is ticked and unticked by clicking it or its text, for on/off
// settings. It is a toggle button: toggled(state) reports each change and
// is_pressed() tells the state.
#include <cmath>
#include <string>

#include "platform/controls/BaseButton.h"
#include "platform/draw/TextLayout.h"

namespace qm {

class CheckBox : public BaseButton {
public:
    explicit CheckBox(std::string name = "CheckBox", std::string text = "");

    const std::string& text() const { return text_; }
    std::string accessible_text() const override;
    void set_text(std::string text);
    const ButtonLook& look() const { return look_; }
    void set_look(const ButtonLook& look);
    void set_font_size(int size);

    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;

private:
    double box_size() const { return std::round(look_.font_size * 1.2); }
    const TextLayout& layout() const;

    std::string text_;
    ButtonLook look_ = theme::button();
    mutable TextLayout layout_;
    mutable bool dirty_ = true;
};

}  // namespace qm
