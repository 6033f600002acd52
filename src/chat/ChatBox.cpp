/*
 * Shows a conversation as two overlapping columns inside a clipped panel. Each message goes
 * through make_blob twice, once to be seen and once as a transparent spacer in the opposite
 * column. The panel's layout then sets both columns against its lower edge, and make_blob retires
 * the oldest blob of a column that has grown too long.
 */
#include "chat/ChatBox.h"

#include <algorithm>

#include "chat/MessageBlob.h"
#include "platform/controls/BoxContainer.h"

namespace qm {

namespace {

constexpr double GAP = 12;
// Each column takes this share of the screen's width; they overlap in the
// middle, and the invisible copies keep their blobs from meeting.
constexpr double COLUMN_SHARE = 0.74;

// The phone's screen: clips the conversation and keeps its newest line at
// the bottom, older ones rising out of view above.
class ChatScreen : public Control {
public:
    ChatScreen() : Control("Panel") { set_mouse_filter(MouseFilter::Ignore); }
    bool clips_children() const override { return true; }
    Rect2 clip_rect() const override { return global_rect(); }

protected:
    void _layout_children() override {
        for (const auto& child : children()) {
            auto* column = dynamic_cast<VBoxContainer*>(child.get());
            if (!column) continue;
            const double width = size().x * COLUMN_SHARE;
            const double height = column->minimum_size().y;
            // The node's name decides the side. On a screen 560 wide a column is 414.4 wide, so
            // Sent starts at 145.6 and Received at 0.
            const double x = column->name() == "Sent" ? size().x - width : 0;
            // A column taller than the screen gets a negative top: 1000 high on a screen of 900
            // starts at -100, and the clip hides those first 100.
            column->set_rect(Rect2(x, size().y - height, width, height));
        }
    }
};

}  // namespace

ChatBox::ChatBox(Vec2 size) : Control("ChatBox") {
    set_size(size);
    set_mouse_filter(MouseFilter::Ignore);
    auto screen = std::make_unique<ChatScreen>();
    PANEL = screen.get();
    add_child(std::move(screen));
    PANEL->set_rect(Rect2({0, 0}, size));
    RECEIVED = PANEL->add<VBoxContainer>("Received");
    SENT = PANEL->add<VBoxContainer>("Sent");
    for (VBoxContainer* column : {SENT, RECEIVED}) {
        column->set_separation(GAP);
        column->set_mouse_filter(MouseFilter::Ignore);
    }
}

ChatBox::~ChatBox() = default;

// The copy carries the same [right] mark and text as the visible blob, so both wrap alike and come
// out equally high.
void ChatBox::send(const std::string& text) {
    make_blob(SENT, "[right]" + text, false);
    make_blob(RECEIVED, "[right]" + text, true);
}

void ChatBox::receive(const std::string& text) {
    make_blob(RECEIVED, text, false);
    make_blob(SENT, text, true);
}

void ChatBox::make_blob(VBoxContainer* column, const std::string& bbcode, bool invisible) {
    auto* blob = column->add<MessageBlob>();
    blob->width = PANEL->size().x * COLUMN_SHARE;
    blob->set_text(bbcode);
    // Made transparent and not hidden, because the copy must go on taking up its room in the
    // column.
    if (invisible) blob->set_modulate({1, 1, 1, 0});
    std::vector<MessageBlob*> kept = blobs(column);
    // One removal per message is enough, as each call adds one blob. Those already queued are not
    // counted, so the next message in the same frame retires the next oldest.
    if (kept.size() > MAX_BLOBS) kept.front()->queue_free();
}

std::vector<MessageBlob*> ChatBox::blobs(const VBoxContainer* column) {
    std::vector<MessageBlob*> out;
    for (const auto& child : column->children())
        if (auto* b = dynamic_cast<MessageBlob*>(child.get()); b && !b->is_queued_for_deletion()) out.push_back(b);
    return out;
}

}  // namespace qm
