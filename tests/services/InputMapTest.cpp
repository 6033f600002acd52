/*
 * Checks the table between input events and named actions in both directions: which actions an
 * event gives, and which events perform an action. Nearly all the work is done on a map local to
 * each test, which starts out with the default bindings, so changes made here do not reach the
 * shared instance. The last two tests compare the bindings with their printed description and with
 * the table in docs/input.md, so a changed default may need changing there too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "ServiceTestSupport.h"
#include "platform/input/InputMap.h"

namespace qm {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

using Names = std::vector<std::string>;

TEST(InputMap, DefaultBindingsGiveTheirActions) {
    InputMap map;
    struct Case {
        const char* what;
        InputEvent event;
        Names actions;
    };
    const Vec2 at{100, 100};
    const Case cases[] = {
        {"Enter", InputEvent::key_event(SDLK_RETURN, true), {"next"}},
        {"Space", InputEvent::key_event(SDLK_SPACE, true), {"next"}},
        {"keypad Enter", InputEvent::key_event(SDLK_KP_ENTER, true), {"next"}},
        {"left click", InputEvent::mouse_button(SDL_BUTTON_LEFT, true, at), {"next"}},
        {"right click", InputEvent::mouse_button(SDL_BUTTON_RIGHT, true, at), {}},
        {"Page Up", InputEvent::key_event(SDLK_PAGEUP, true), {"prev"}},
        {"wheel up", InputEvent::wheel(1, at), {"prev"}},
        {"wheel down", InputEvent::wheel(-1, at), {}},
        {"F5", InputEvent::key_event(SDLK_F5, true), {"refresh"}},
        {"F3", InputEvent::key_event(SDLK_F3, true), {"debug2"}},
        {"S", InputEvent::key_event(SDLK_s, true), {"screenshot"}},
        // A key fires only with the modifiers its binding names.
        {"Ctrl+S", InputEvent::key_event(SDLK_s, true, KMOD_LCTRL), {}},
        {"Shift+S", InputEvent::key_event(SDLK_s, true, KMOD_RSHIFT), {}},
        {"Shift+F", InputEvent::key_event(SDLK_f, true, KMOD_LSHIFT), {}},
        {"Super+F11", InputEvent::key_event(SDLK_F11, true, KMOD_LGUI), {}},
        {"Ctrl+Enter", InputEvent::key_event(SDLK_RETURN, true, KMOD_LCTRL), {}},
        {"Ctrl+Alt+Enter", InputEvent::key_event(SDLK_RETURN, true, KMOD_LCTRL | KMOD_LALT), {}},
        {"Shift+Alt+Enter", InputEvent::key_event(SDLK_RETURN, true, KMOD_LSHIFT | KMOD_LALT), {}},
        {"Ctrl+F5", InputEvent::key_event(SDLK_F5, true, KMOD_RCTRL), {}},
        {"S with Caps Lock on", InputEvent::key_event(SDLK_s, true, KMOD_CAPS), {"screenshot"}},
        // Reading on with Shift still held counts.
        {"Shift+Space", InputEvent::key_event(SDLK_SPACE, true, KMOD_LSHIFT), {"next"}},
        {"Shift+Page Up", InputEvent::key_event(SDLK_PAGEUP, true, KMOD_RSHIFT), {"prev"}},
        {"F", InputEvent::key_event(SDLK_f, true), {"fullscreen"}},
        {"F11", InputEvent::key_event(SDLK_F11, true), {"fullscreen"}},
        {"Alt+Enter", InputEvent::key_event(SDLK_RETURN, true, KMOD_LALT), {"fullscreen"}},
        {"AltGr+Enter", InputEvent::key_event(SDLK_RETURN, true, KMOD_RALT), {"fullscreen"}},
        {"Alt+keypad Enter", InputEvent::key_event(SDLK_KP_ENTER, true, KMOD_LALT), {"fullscreen"}},
        {"Shift+Enter", InputEvent::key_event(SDLK_RETURN, true, KMOD_LSHIFT), {"next"}},
        {"Enter with Num Lock on", InputEvent::key_event(SDLK_RETURN, true, KMOD_NUM), {"next"}},
        {"Page Down", InputEvent::key_event(SDLK_PAGEDOWN, true), {}},
        {"pointer motion", InputEvent::mouse_motion(at), {}},
    };
    // The whole list is compared, so an extra action fails as well as a missing one. That is how
    // Alt+Enter is shown to give fullscreen and not next as well.
    for (const auto& c : cases) EXPECT_THAT(map.actions_for(c.event), ElementsAreArray(c.actions)) << c.what;
}

// A held key sends repeats marked with echo. These do not count as a new press, so holding Enter
// triggers next once. is_action ignores whether the key goes down or up, while the pressed and
// released forms tell them apart.
TEST(InputMap, PressIsCountedOnceAndReleaseIsStillTheAction) {
    InputMap map;
    auto press = InputEvent::key_event(SDLK_RETURN, true);
    auto repeat = press;
    repeat.echo = true;
    auto release = InputEvent::key_event(SDLK_RETURN, false);
    auto wheel = InputEvent::wheel(2, {0, 0});

    EXPECT_TRUE(map.is_action_pressed(press, "next"));
    EXPECT_FALSE(map.is_action_pressed(repeat, "next"));
    EXPECT_FALSE(map.is_action_pressed(release, "next"));
    EXPECT_TRUE(map.is_action(release, "next"));
    EXPECT_TRUE(map.is_action_released(release, "next"));
    EXPECT_FALSE(map.is_action_released(press, "next"));
    // A wheel turn has no matching release, so it counts as a press only, also when it moves by 2.
    EXPECT_TRUE(map.is_action_pressed(wheel, "prev"));
    EXPECT_FALSE(map.is_action_released(wheel, "prev"));

    auto alt_enter = InputEvent::key_event(SDLK_RETURN, true, KMOD_LALT);
    EXPECT_FALSE(map.is_action_pressed(alt_enter, "next"));
    EXPECT_TRUE(map.is_action_pressed(alt_enter, "fullscreen"));
    EXPECT_FALSE(map.is_action(press, "no such action"));
}

TEST(InputMap, BindingsCanBeChangedAndReset) {
    InputMap map;
    map.clear_bindings("next");
    EXPECT_TRUE(map.actions_for(InputEvent::key_event(SDLK_RETURN, true)).empty());
    map.add_binding("next", InputMap::Binding::of_key(SDLK_RIGHT));
    map.add_binding("fast_forward", InputMap::Binding::of_key(SDLK_RIGHT));
    // One key may serve several actions, and all of them are returned, next ahead of fast_forward.
    EXPECT_THAT(map.actions_for(InputEvent::key_event(SDLK_RIGHT, true)), ElementsAreArray(Names{"next", "fast_forward"}));
    // With the chord gone, Alt+Enter falls back to nothing bound to Enter.
    map.clear_bindings("fullscreen");
    EXPECT_TRUE(map.actions_for(InputEvent::key_event(SDLK_RETURN, true, KMOD_ALT)).empty());

    map.reset_to_defaults();
    // A reset also removes actions that were added later, besides restoring the default bindings.
    EXPECT_FALSE(map.has_action("fast_forward"));
    EXPECT_TRUE(map.is_action_pressed(InputEvent::key_event(SDLK_RETURN, true), "next"));
    EXPECT_EQ(&InputMap::instance(), &InputMap::instance());
}

TEST(InputMap, EventsForAnActionPerformItAndNothingElse) {
    InputMap map;
    // Wheel down has no default binding, so its event belongs to scroll alone and the exact
    // comparison below can hold.
    map.add_binding("scroll", InputMap::Binding::wheel_down());
    for (const auto& action : {"next", "prev", "fullscreen", "screenshot", "scroll", "history", "menu"}) {
        auto events = map.events_for(action);
        // The first event is the press. When there are more, the last is the release, as for a
        // key. A wheel action has no release, hence the size check further down.
        ASSERT_FALSE(events.empty()) << action;
        EXPECT_TRUE(map.is_action_pressed(events.front(), action)) << action;
        for (const auto& e : events) EXPECT_THAT(map.actions_for(e), ElementsAreArray(Names{action})) << action;
        if (events.size() > 1) {
            EXPECT_TRUE(map.is_action_released(events.back(), action)) << action;
        }
    }
    map.clear_bindings("next");
    // An action whose bindings were cleared and a name the map does not know both give an empty
    // list, not an error.
    EXPECT_TRUE(map.events_for("next").empty());
    EXPECT_TRUE(map.events_for("no such action").empty());
}

TEST(InputMap, DescriptionListsEveryBindingInOrder) {
    InputMap map;
    std::string text = map.describe_bindings();
    // The action name at the start and the line break at the end pin the full list, so adding,
    // dropping or reordering a binding of these actions fails here.
    EXPECT_THAT(text, HasSubstr("next: Return, Space, Keypad Enter, Left Mouse Button, Pad A\n"));
    EXPECT_THAT(text, HasSubstr("prev: PageUp, Mouse Wheel Up, Pad LB\n"));
    EXPECT_THAT(text, HasSubstr("hide: H, Middle Mouse Button\n"));
    EXPECT_THAT(text, HasSubstr("fullscreen: F, F11, Alt+Return, Alt+Keypad Enter\n"));
}

TEST(InputMap, BindingsDocumentMatchesTheDefaults) {
    // Read from the source tree through a path fixed at build time, so the test needs that tree
    // present when it runs.
    std::string doc = testing::read_file(std::string(QM_SOURCE_DIR) + "/docs/input.md");
    ASSERT_FALSE(doc.empty()) << "docs/input.md is missing";
    InputMap map;
    for (const auto& action : map.action_names()) {
        // Each action has one table row naming all its bindings.
        std::istringstream lines(doc);
        // row starts empty for each action, so an action without a row cannot pass on the previous
        // one's. rfind with position 0 tests only the start of the line, and if several rows
        // match, the last is kept.
        std::string line, row;
        while (std::getline(lines, line))
            if (line.rfind("| `" + action + "` |", 0) == 0) row = line;
        ASSERT_FALSE(row.empty()) << "no row for " << action;
        // Looks for each binding's name anywhere in the row, so the order is free and names in the
        // row that are no longer bound go unnoticed.
        for (const auto& b : map.bindings_for(action)) EXPECT_THAT(row, HasSubstr(b.describe())) << action;
    }
}

}  // namespace
}  // namespace qm
