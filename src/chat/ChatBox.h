#pragma once
// A phone-style conversation: messages the owner sends stand on the right
// (Panel/Sent), messages received on the left (Panel/Received). Every
// message adds one blob to each column, the visible one on its own side and
// an invisible copy of the same height on the other, so the two columns stay
// in step line for line. A column keeps the latest 12; the oldest goes at
// the end of the frame, also when several messages come in one frame. The
// newest messages stand at the bottom of the screen.
// Nodes: Panel (the screen, which clips), Panel/Sent, Panel/Received.
#include <string>
#include <vector>

#include "platform/controls/Control.h"

namespace qm {

class MessageBlob;
class VBoxContainer;

class ChatBox : public Control {
public:
    static constexpr std::size_t MAX_BLOBS = 12;

    explicit ChatBox(Vec2 size = {560, 900});
    ~ChatBox() override;

    void send(const std::string& text);
    void receive(const std::string& text);

    // The blobs of a column that stay, oldest first (those on their way out
    // are left out).
    static std::vector<MessageBlob*> blobs(const VBoxContainer* column);
    VBoxContainer* sent_column() const { return SENT; }
    VBoxContainer* received_column() const { return RECEIVED; }

private:
    void make_blob(VBoxContainer* column, const std::string& bbcode, bool invisible);

    Control* PANEL = nullptr;
    VBoxContainer* SENT = nullptr;
    VBoxContainer* RECEIVED = nullptr;
};

}  // namespace qm
