/*
 * Checks that the two columns of a chat stay level, and that text reaches them properly from the
 * fields. Each message puts a blob into both columns, visible on its own side and transparent on
 * the other, and equal heights keep the rows in line. The phone test goes one level up, from typed
 * input through the Receive and Send buttons into the chat. The last test covers the editing rules
 * of LineEdit alone.
 */
#include <gtest/gtest.h>

#include "WidgetWorld.h"
#include "chat/ChatBox.h"
#include "chat/MessageBlob.h"
#include "chat/Smartphone.h"
#include "platform/controls/BaseButton.h"
#include "platform/controls/BoxContainer.h"
#include "platform/controls/LineEdit.h"
#include "platform/controls/RichTextLabel.h"

namespace qm {
namespace {

using testing::WidgetWorld;

struct Column {
    std::vector<std::string> texts;
    std::vector<bool> shown;
    std::vector<double> heights;
};

// Judges visibility by alpha, because the twin is transparent yet still has a height in its
// column. The same index in all three lists means the same blob.
Column column_of(const VBoxContainer* column) {
    Column c;
    for (MessageBlob* b : ChatBox::blobs(column)) {
        c.texts.push_back(b->text());
        c.shown.push_back(b->modulate().a > 0);
        c.heights.push_back(b->minimum_size().y);
    }
    return c;
}

TEST(ChatBox, EachMessageHasAVisibleBlobOnItsSideAndAnInvisibleTwinOfTheSameHeight) {
    WidgetWorld world;
    auto* chat = world.place(std::make_unique<ChatBox>());
    chat->receive("Kumain ka na?");
    chat->send("Not yet, Lola. There is a long line of clients tonight and the rain will not stop.");
    world.step();
    Column sent = column_of(chat->sent_column());
    Column received = column_of(chat->received_column());
    const std::string reply = "[right]Not yet, Lola. There is a long line of clients tonight and the rain will not stop.";
    EXPECT_EQ(sent.texts, (std::vector<std::string>{"Kumain ka na?", reply}));
    EXPECT_EQ(received.texts, (std::vector<std::string>{"Kumain ka na?", reply}));
    EXPECT_EQ(sent.shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(received.shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(sent.heights, received.heights);
    // The long reply wraps onto more lines than the short question.
    EXPECT_GT(sent.heights[1], sent.heights[0]);
    EXPECT_TRUE(ChatBox::blobs(chat->sent_column())[1]->sent());
    EXPECT_FALSE(ChatBox::blobs(chat->received_column())[0]->sent());
}

TEST(ChatBox, ThirteenMessagesLeaveTheLatestTwelveInStepEvenWhenSentInOneFrame) {
    // With everything in one frame, no step runs between messages to finish a removal, and the
    // columns must still end at twelve.
    for (bool one_frame : {true, false}) {
        WidgetWorld world;
        auto* chat = world.place(std::make_unique<ChatBox>());
        for (int i = 1; i <= 13; ++i) {
            if (i % 3 == 0)
                chat->send("m" + std::to_string(i));
            else
                chat->receive("m" + std::to_string(i));
            if (!one_frame) world.step();
        }
        world.step();
        for (const VBoxContainer* column : {chat->sent_column(), chat->received_column()}) {
            ASSERT_EQ(column->child_count(), 12u) << column->name() << (one_frame ? " in one frame" : "");
            Column c = column_of(column);
            // m1 has been dropped, so m2 stands at index 0 and m13 at index 11. Multiples of 3
            // were sent, and they carry the [right] tag in both columns.
            for (int i = 2; i <= 13; ++i) {
                const std::string want = (i % 3 == 0 ? "[right]m" : "m") + std::to_string(i);
                EXPECT_EQ(c.texts[static_cast<std::size_t>(i - 2)], want) << column->name();
            }
        }
        EXPECT_EQ(column_of(chat->sent_column()).heights, column_of(chat->received_column()).heights);
    }
}

TEST(ChatBox, AnEmptySentTextMakesAnEmptyRightAlignedBlob) {
    WidgetWorld world;
    auto* chat = world.place(std::make_unique<ChatBox>());
    chat->send("");
    world.step();
    auto blobs = ChatBox::blobs(chat->sent_column());
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_EQ(blobs[0]->text(), "[right]");
    EXPECT_EQ(blobs[0]->label()->parsed_text(), "");
    EXPECT_TRUE(blobs[0]->sent());
    // An empty message must still have some height, or it would leave no row in either column.
    EXPECT_GT(blobs[0]->minimum_size().y, 0);
    EXPECT_EQ(ChatBox::blobs(chat->received_column()).size(), 1u);
}

TEST(SmartphoneScreen, SendAndReceivePassTheFieldsOnAndEmptyThem) {
    WidgetWorld world;
    auto* phone = world.place(std::make_unique<Smartphone>());
    world.step();
    auto* send_text = phone->get<LineEdit>("SendText");
    auto* receive_text = phone->get<LineEdit>("ReceiveText");
    // The click gives this field the focus, which decides where the typed text goes.
    world.click(receive_text);
    InputEvent typed = InputEvent::text_input("Ingat, apo.");
    world.tree->dispatch_input(typed);
    EXPECT_EQ(receive_text->text(), "Ingat, apo.");
    EXPECT_EQ(send_text->text(), "");
    world.click(phone->get<Control>("Receive"));
    EXPECT_EQ(receive_text->text(), "");
    // SendText was never filled, yet Send still adds a message: its text is the bare [right] tag.
    world.click(phone->get<Control>("Send"));
    world.step();
    Column sent = column_of(phone->chat()->sent_column());
    EXPECT_EQ(sent.texts, (std::vector<std::string>{"Ingat, apo.", "[right]"}));
    EXPECT_EQ(sent.shown, (std::vector<bool>{false, true}));
}

TEST(TextField, TypingBackspaceAndLimitsWorkOnWholeCharacters) {
    WidgetWorld world;
    auto* field = world.place(std::make_unique<LineEdit>("Field"));
    field->set_rect(Rect2(100, 100, 400, 60));
    std::vector<std::string> changes;
    field->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
    auto type = [&](const std::string& text) {
        InputEvent e = InputEvent::text_input(text);
        world.tree->dispatch_input(e);
    };
    auto key = [&](SDL_Keycode k) {
        InputEvent e = InputEvent::key_event(k, true);
        world.tree->dispatch_input(e);
    };
    // Without the focus nothing lands.
    type("x");
    EXPECT_EQ(field->text(), "");
    world.click(field);
    // In UTF-8 ₱ takes three bytes and é two, so a Backspace that removed one byte would leave a
    // broken character behind.
    type("₱5,");
    type("é");
    EXPECT_EQ(field->text(), "₱5,é");
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "₱5,");
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE);
    // Three presses used up the comma, the 5 and the ₱; this one meets an empty field and must do
    // nothing.
    key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "");
    field->set_max_length(3);
    type("abcd");
    EXPECT_EQ(field->text(), "abc");
    type("e");
    EXPECT_EQ(field->text(), "abc");
    // Only real changes are reported. The x typed without focus, the Backspace on the empty field
    // and the e typed into the full one add no entry, and the shortened abcd adds just abc.
    EXPECT_EQ(changes, (std::vector<std::string>{"₱5,", "₱5,é", "₱5,", "₱5", "₱", "", "abc"}));
}

}  // namespace
}  // namespace qm
