#pragma once
// One message of the chat (scene chat/MessageBlob): a rounded bubble around
// a rich-text label. A text that begins with "[right]" is one the phone's
// owner sent, drawn in the warm bubble on the right; any other was received,
// drawn in the cool one on the left. The bubble is as tall as its text.
// Nodes: Text (the rich-text label).
#include <string>

#include "platform/controls/Control.h"

namespace qm {

class RichTextLabel;

class MessageBlob : public Control {
public:
    static constexpr const char* SCENE_ID = "chat/MessageBlob";
    static constexpr Vec2 PADDING{18, 10};

    MessageBlob();

    // The width the text wraps at, padding included.
    double width = 300;

    void set_text(const std::string& bbcode);
    const std::string& text() const;
    bool sent() const { return sent_; }
    RichTextLabel* label() const { return TEXT; }

    void _draw(Renderer& renderer) override;

protected:
    Vec2 _minimum_size() const override;
    void _layout_children() override;

private:
    // The bubble: as wide as the longest line, on the blob's side.
    Rect2 bubble() const;

    RichTextLabel* TEXT = nullptr;
    bool sent_ = false;
};

}  // namespace qm
