#pragma once
// A button drawn as pictures, one per state: normal, hovered, pressed,
// disabled, and an optional picture laid over it while it has visible focus.
// A state without its own picture falls back to the normal one (disabled is
// then dimmed). Without expand the button is the size of its normal picture;
// with expand the pictures stretch to the button. With a click mask only the
// opaque parts of the normal picture take the pointer, so odd shapes can sit
// close together.
#include <memory>
#include <string>

#include "platform/controls/BaseButton.h"

namespace qm {

struct Picture;

class TextureButton : public BaseButton {
public:
    explicit TextureButton(std::string name = "TextureButton");

    void set_normal_picture(std::string path);
    void set_hover_picture(std::string path);
    void set_pressed_picture(std::string path);
    void set_disabled_picture(std::string path);
    void set_focused_picture(std::string path);
    const std::string& normal_picture() const { return normal_; }
    const std::string& hover_picture() const { return hover_; }
    const std::string& pressed_picture() const { return pressed_; }
    const std::string& disabled_picture() const { return disabled_; }
    const std::string& focused_picture() const { return focused_; }

    bool expand() const { return expand_; }
    void set_expand(bool on);
    bool flip_h() const { return flip_h_; }
    void set_flip_h(bool on);
    bool click_mask() const { return click_mask_; }
    void set_click_mask(bool on);

    bool has_point(Vec2 canvas_point) const override;
    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;

private:
    std::shared_ptr<Picture> natural(const std::string& path) const;

    std::string normal_, hover_, pressed_, disabled_, focused_;
    bool expand_ = false;
    bool flip_h_ = false;
    bool click_mask_ = false;
};

}  // namespace qm
