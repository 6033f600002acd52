#pragma once
// The test screen of the chat box, chat/Smartphone: Sofia's phone in her
// hand with the conversation on its screen, and two fields beside it, one
// for a message she sends and one for a message she receives. Send and
// Receive pass the field's text on, whatever it is (an empty one too), and
// empty the field.
// Nodes: Background, ChatBox, Header, SendText, Send, ReceiveText, Receive.
#include "platform/controls/Control.h"

namespace qm {

class ChatBox;
class LineEdit;

class Smartphone : public Control {
public:
    static constexpr const char* SCENE_ID = "chat/Smartphone";
    static constexpr Rect2 SCREEN{720, 150, 480, 760};

    Smartphone();
    ~Smartphone() override;

    ChatBox* chat() const { return CHAT; }

private:
    void _on_Send_pressed();
    void _on_Receive_pressed();

    ChatBox* CHAT = nullptr;
    LineEdit* SEND_TEXT = nullptr;
    LineEdit* RECEIVE_TEXT = nullptr;
};

}  // namespace qm
