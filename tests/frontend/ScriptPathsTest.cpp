#include <gtest/gtest.h>

#include "FrontEndGame.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"

namespace qm {
namespace {

using testing::FrontEndGame;

// A screen with names that repeat at different depths, one of them hidden,
// and a disabled button.
class Sample : public Control {
public:
    Sample() : Control("Sample") {
        set_rect(Rect2(0, 0, 1920, 1080));
        set_mouse_filter(MouseFilter::Ignore);
        auto* a = add<Control>("PanelA");
        a->set_rect(Rect2(0, 0, 900, 500));
        auto* apply = a->add<Button>("Apply", "Apply");
        apply->set_rect(Rect2(20, 20, 200, 60));
        apply->pressed.connect(this, [this] { ++applied; });
        a->add<Label>("Keycode", "VERIFIED")->set_rect(Rect2(20, 100, 200, 40));
        auto* b = add<Control>("PanelB");
        b->set_rect(Rect2(1000, 0, 900, 500));
        b->add<Label>("Keycode", "OTHER")->set_rect(Rect2(20, 100, 200, 40));
        auto* hidden = add<Control>("Hidden");
        hidden->hide();
        hidden->add<Button>("Apply", "Apply");
        auto* off = add<Button>("Off", "Off");
        off->set_rect(Rect2(20, 600, 200, 60));
        off->set_disabled(true);
        // Connected although disabled, so that a click getting through would show in the counter.
        off->pressed.connect(this, [this] { ++applied; });
    }
    int applied = 0;
};

TEST_F(FrontEndGame, StarStarPathsFindTheOneVisibleNodeOrNameTheCandidates) {
    Sample* s = open(std::make_unique<Sample>(), "test/Sample");
    struct Case {
        const char* script;
        const char* error_part;  // "" for success
    } cases[] = {
        {"click **/Apply", ""},
        {"expect-text **/PanelA/Keycode VERIFIED", ""},
        {"expect-text **/Keycode VERIFIED", "ambiguous: 2 visible nodes match (PanelA/Keycode, PanelB/Keycode)"},
        {"click **/Nowhere", "no visible node on the screen has a path ending in Nowhere"},
        {"click **/pply", "no visible node"},  // whole names only
        {"expect-hidden **/Nowhere", ""},
        {"expect-hidden **/Keycode", "ambiguous"},
        {"expect-visible **/Hidden/Apply", "no visible node"},
        {"expect-hidden Hidden/Apply", ""},
    };
    // The cases share one screen, so the counter carries over from one to the next.
    for (const Case& c : cases) {
        std::string got = run_script(std::string(c.script) + "\n", 1);
        if (*c.error_part == 0)
            EXPECT_EQ(got, "") << c.script;
        else
            EXPECT_NE(got.find(c.error_part), std::string::npos) << c.script << " gave: " << got;
    }
    EXPECT_EQ(s->applied, 1);
}

TEST_F(FrontEndGame, EnabledChecksAndClicksOnDisabledControls) {
    Sample* s = open(std::make_unique<Sample>(), "test/Sample");
    EXPECT_EQ(run_script("expect-enabled PanelA/Apply\nexpect-disabled Off\n", 1), "");
    std::string wrong = run_script("expect-enabled Off\n", 1);
    EXPECT_NE(wrong.find("expected Off to be enabled, found it disabled"), std::string::npos) << wrong;
    wrong = run_script("expect-disabled **/Apply\n", 1);
    EXPECT_NE(wrong.find("to be disabled, found it enabled"), std::string::npos) << wrong;
    std::string click = run_script("click Off\n", 1);
    EXPECT_NE(click.find("Off is disabled"), std::string::npos) << click;
    EXPECT_EQ(s->applied, 0);
    std::string label = run_script("expect-enabled PanelA/Keycode\n", 1);
    EXPECT_EQ(label, "");  // a label takes no input, so it is never disabled
}

}  // namespace
}  // namespace qm
