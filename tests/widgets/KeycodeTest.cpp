/*
 * Types on the keypad by emitting its buttons' signals and checks the display, the state and the
 * reports. A full entry passes through two waits: the digits stand for about a second, then the
 * verdict shows, and after that the result is reported and the keypad hides. Pad records the
 * reports in order, true or false for a verdict and null for an attempt given up, so a test can
 * check what was said and how often. The last test fixes the random seed and has to release it
 * again.
 */
#include <gtest/gtest.h>

#include "WidgetWorld.h"
#include "platform/controls/BaseButton.h"
#include "platform/controls/Label.h"
#include "platform/files/OS.h"
#include "platform/scene/Timer.h"
#include "ui/Keycode.h"

namespace qm {
namespace {

using testing::WidgetWorld;

const Color GREEN = Color::from_hex("#00ff70");
const Color RED = Color::from_hex("#ff5656");

struct Pad {
    WidgetWorld world;
    Keycode* keypad = nullptr;
    std::vector<Value> reports;

    Pad() {
        keypad = world.place(std::make_unique<Keycode>());
        keypad->keycode_done.connect([this](const Value& v) { reports.push_back(v); });
        world.step(0.5);
    }
    // Emits the signal directly, so no pointer position, layout or hit-testing is involved.
    void press(int key) { keypad->get<BaseButton>("Panel2/Numpad/Key" + std::to_string(key))->pressed.emit(); }
    void type(const std::string& digits) {
        // Keys 1 to 9 carry their own digit and key 11 is zero. Keys 10 and 12 are clear and
        // cancel, which no digit reaches.
        for (char c : digits) press(c == '0' ? 11 : c - '0');
    }
    // Changes only the third digit, so the result keeps its length and always differs: 123456
    // becomes 124456, and 129456 wraps to 120456.
    std::string wrong_code() const {
        std::string code = keypad->password;
        code[2] = code[2] == '9' ? '0' : static_cast<char>(code[2] + 1);
        return code;
    }
    std::string shown() const { return keypad->display()->text(); }
    Color colour() const { return keypad->display()->font_color(); }
};

TEST(Keypad, ComesInShownWithASixDigitCodeAndAnEmptyGreenDisplay) {
    Pad pad;
    EXPECT_TRUE(pad.keypad->showing);
    EXPECT_TRUE(pad.keypad->visible());
    ASSERT_EQ(pad.keypad->password.size(), 6u);
    for (char c : pad.keypad->password) EXPECT_TRUE(c >= '0' && c <= '9');
    EXPECT_EQ(pad.shown(), "");
    EXPECT_EQ(pad.colour(), GREEN);
}

TEST(Keypad, FiveDigitsThenClearLeaveNoVerdictAndAnEmptyGreenDisplay) {
    Pad pad;
    pad.type(pad.keypad->password.substr(0, 5));
    EXPECT_EQ(pad.shown(), pad.keypad->password.substr(0, 5));
    pad.press(10);
    EXPECT_EQ(pad.shown(), "");
    EXPECT_EQ(pad.colour(), GREEN);
    EXPECT_TRUE(pad.keypad->keystate.is_null());
    // Longer than both waits together, so a verdict started by the fifth digit would have been
    // reported by now.
    pad.world.step(3.0);
    EXPECT_TRUE(pad.reports.empty());
    EXPECT_TRUE(pad.keypad->visible());
}

TEST(Keypad, RightAndWrongCodesShowTheirVerdictThenReportAndHide) {
    struct Case {
        bool right;
        const char* verdict;
        Color colour;
    };
    for (const Case& c : {Case{true, "VERIFIED", GREEN}, Case{false, "ERROR", RED}}) {
        Pad pad;
        const std::string code = c.right ? pad.keypad->password : pad.wrong_code();
        pad.type(code);
        // The typed digits stay for the verifier's second.
        EXPECT_EQ(pad.shown(), code);
        // The result is settled with the sixth digit, although the display does not give it away
        // yet.
        EXPECT_EQ(pad.keypad->keystate, Value(c.right));
        pad.world.step(0.9);
        EXPECT_EQ(pad.shown(), code);
        // The steps of 0.9 s and 0.2 s bracket the change to the verdict between 0.9 s and 1.1 s.
        pad.world.step(0.2);
        EXPECT_EQ(pad.shown(), c.verdict);
        EXPECT_EQ(pad.colour(), c.colour);
        EXPECT_TRUE(pad.reports.empty());
        pad.world.step(1.5);
        EXPECT_EQ(pad.reports, std::vector<Value>{Value(c.right)});
        EXPECT_FALSE(pad.keypad->showing);
        EXPECT_EQ(pad.shown(), "");
        EXPECT_EQ(pad.colour(), GREEN);
        // The report comes before the keypad has finished fading, and the rest of the fade must
        // not add another.
        pad.world.step(1.0);
        EXPECT_FALSE(pad.keypad->visible());
        EXPECT_EQ(pad.reports.size(), 1u);
    }
}

TEST(Keypad, DigitsTypedWhileAVerdictIsPendingAreIgnored) {
    Pad pad;
    pad.type(pad.keypad->password);
    pad.type("123");
    EXPECT_EQ(pad.shown(), pad.keypad->password);
    pad.world.step(1.2);
    // The first extra digits came while the code stood; these come while the verdict shows. Both
    // waits must ignore them.
    pad.type("45");
    EXPECT_EQ(pad.shown(), "VERIFIED");
    pad.world.step(1.5);
    EXPECT_EQ(pad.reports, std::vector<Value>{Value(true)});
}

TEST(Keypad, CancelOrClearDuringAPendingVerdictReportsNoneOnceAndNothingLater) {
    // Pressed while the digits stand (Verifier) and while the verdict shows (Cooldown).
    for (double after : {0.3, 1.4}) {
        for (int key : {12, 10}) {
            Pad pad;
            // With a wrong code a late report would be false, which cannot be mistaken for the
            // null expected here.
            pad.type(pad.wrong_code());
            pad.world.step(after);
            pad.press(key);
            EXPECT_EQ(pad.reports, std::vector<Value>{Value()}) << key << " after " << after;
            // Whichever wait was running, both timers must stand still, or the abandoned attempt
            // would report during the 3 s below.
            EXPECT_TRUE(pad.keypad->verifier()->is_stopped());
            EXPECT_TRUE(pad.keypad->cooldown()->is_stopped());
            EXPECT_EQ(pad.shown(), "");
            pad.world.step(3.0);
            EXPECT_EQ(pad.reports.size(), 1u) << key << " after " << after;
            EXPECT_EQ(pad.keypad->visible(), key == 10) << key << " after " << after;
            if (key == 10) {
                // Cleared, the keypad takes a new attempt at once.
                pad.type(pad.keypad->password);
                pad.world.step(2.6);
                EXPECT_EQ(pad.reports, (std::vector<Value>{Value(), Value(true)}));
            }
        }
    }
}

TEST(Keypad, CancelWhileTypingHidesAndReportsNone) {
    Pad pad;
    pad.type("12");
    pad.press(12);
    EXPECT_EQ(pad.reports, std::vector<Value>{Value()});
    EXPECT_FALSE(pad.keypad->showing);
    pad.world.step(1.0);
    EXPECT_FALSE(pad.keypad->visible());
}

TEST(Keypad, AFixedSeedDrawsTheSameCodeAtEveryEntryAndPrintsIt) {
    OS::fix_seed(20241);
    std::vector<std::string> codes, printed;
    // Each run builds its own world, so the second code matches only if the draw starts afresh
    // from the seed on entry.
    for (int run = 0; run < 2; ++run) {
        WidgetWorld world;
        ::testing::internal::CaptureStdout();
        auto* keypad = world.place(std::make_unique<Keycode>());
        printed.push_back(::testing::internal::GetCapturedStdout());
        codes.push_back(keypad->password);
    }
    // The fixed seed is not tied to either world, so without this it would still apply to tests
    // run later in the process.
    OS::fix_seed(std::nullopt);
    EXPECT_EQ(codes[0], codes[1]);
    EXPECT_EQ(printed[0], codes[0] + "\n");
    EXPECT_EQ(printed[1], codes[1] + "\n");
}

}  // namespace
}  // namespace qm
