/*
 * Checks how the table turns hovering and clicking on its buttons into outlined pictures and
 * started scenes. Events reach a BackgroundButton either from the pointer or as signals emitted by
 * hand; the table then lights a picture or calls object_scene on the office. The office state
 * decides what is allowed: a current scene or an active story blocks clicks, and a current scene
 * also freezes the outlines. Hovering has no effect until _initialize() has been called, so the
 * tests that expect light call it first.
 */
#include <gtest/gtest.h>

#include "WidgetWorld.h"
#include "game/OfficeState.h"
#include "game/Table.h"
#include "platform/draw/AnimatedSprite.h"
#include "platform/draw/Sprite.h"
#include "ui/BackgroundButton.h"

namespace qm {
namespace {

using testing::WidgetWorld;

// Stands in for the office: an object click starts "<item>_day1" as the
// office's current scene, the calendar opens as "calendar".
class FakeOffice : public Control, public OfficeState {
public:
    // Ignoring the mouse keeps this control from taking the pointer events meant for the table's
    // buttons.
    FakeOffice() : Control("Game") { set_mouse_filter(MouseFilter::Ignore); }
    void object_scene(const std::string& item_code) override {
        // Every call is recorded, so a second start of the same object would show as a second
        // entry.
        started.push_back(item_code);
        current_scene = item_code == "calendar" ? Value("calendar") : Value(item_code + "_day1");
    }
    std::vector<std::string> started;
};

struct Room {
    WidgetWorld world;
    FakeOffice* office = nullptr;
    Table* table = nullptr;

    Room() {
        office = world.place(std::make_unique<FakeOffice>());
        table = world.place(std::make_unique<Table>(), office);
        world.step();
    }
    BackgroundButton* button(const std::string& name) const { return table->get<BackgroundButton>(name); }
    bool lit(const std::string& picture) const { return table->get<Sprite>(picture)->highlight(); }
    // Returns names in the order of this list, not in the order they were lit. Desk has no button
    // among those tested below but is listed, so an outline on it would be noticed.
    std::vector<std::string> lit_pictures() const {
        std::vector<std::string> out;
        for (const char* name : {"Windows", "Calendar", "Shelf", "Door", "Mirror", "CashRegister", "Desk"})
            if (lit(name)) out.push_back(name);
        return out;
    }
};

TEST(OfficeObjects, EveryObjectHasAButtonNamingItsCodeOverItsPicture) {
    Room room;
    const std::pair<const char*, const char*> objects[] = {
        {"Windows", "windows"}, {"Calendar", "calendar"}, {"Shelf", "shelf"},
        {"Door", "door"},       {"Mirror", "mirror"},     {"CashRegister", "cashregister"},
    };
    for (auto [name, code] : objects) {
        // The names are tied together: the picture's name plus "Button" gives the button, so Door
        // goes with DoorButton and the code door.
        BackgroundButton* b = room.button(std::string(name) + "Button");
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->item_code, code);
        EXPECT_EQ(room.table->picture_of(code), room.table->get_node(name)) << name;
    }
    AnimatedSprite* face = room.table->get<AnimatedSprite>("Mirror/Face");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->has_animation("normal_idle"));
    EXPECT_TRUE(face->has_animation("normal_talking"));
}

TEST(OfficeObjects, HoverLightsNothingUntilTheOfficeHasInitialisedTheLayer) {
    Room room;
    room.button("DoorButton")->mouse_entered.emit();
    EXPECT_TRUE(room.lit_pictures().empty());
    // Ends the first hover. A button that is still active raises no second "on", so the next enter
    // would otherwise prove nothing.
    room.button("DoorButton")->mouse_exited.emit();
    room.table->_initialize();
    room.button("DoorButton")->mouse_entered.emit();
    EXPECT_EQ(room.lit_pictures(), std::vector<std::string>{"Door"});
    room.button("DoorButton")->mouse_exited.emit();
    EXPECT_TRUE(room.lit_pictures().empty());
}

TEST(OfficeObjects, PointerMovingAcrossTheRoomLightsOnlyTheObjectUnderIt) {
    Room room;
    room.table->_initialize();
    room.world.hover(Gui::center_of(room.button("MirrorButton")));
    EXPECT_EQ(room.lit_pictures(), std::vector<std::string>{"Mirror"});
    // No leave event is sent by hand, so moving on to the next object must itself put out the
    // mirror.
    room.world.hover(Gui::center_of(room.button("CashRegisterButton")));
    EXPECT_EQ(room.lit_pictures(), std::vector<std::string>{"CashRegister"});
    // No object lies at this point, so the outline has to go without another taking its place.
    room.world.hover({960, 400});
    EXPECT_TRUE(room.lit_pictures().empty());
    // Keyboard focus lights the same way.
    room.button("ShelfButton")->grab_focus();
    EXPECT_EQ(room.lit_pictures(), std::vector<std::string>{"Shelf"});
}

TEST(OfficeObjects, ButtonsWithoutCodeOrWithoutGroupLightNothing) {
    Room room;
    room.table->_initialize();
    for (const char* code : {"", "nothing_named_so"}) {
        auto* stray = room.world.place(std::make_unique<BackgroundButton>("Stray", code), room.table);
        // Calls the handler directly, so the result does not depend on how the table connects to
        // its buttons.
        room.table->_on_button_hovered(stray, true);
        EXPECT_TRUE(room.lit_pictures().empty()) << code;
        stray->queue_free();
        // Lets the queued deletion happen before the next Stray is added.
        room.world.step();
    }
}

TEST(OfficeObjects, HoverDuringASceneChangesNothingAndResetClearsTheOutlineAnyway) {
    Room room;
    room.table->_initialize();
    room.button("WindowsButton")->mouse_entered.emit();
    // From here both the leave and the enter are ignored: Windows stays lit and Door stays dark.
    // Only reset_focus() clears the outline regardless of the scene.
    room.office->current_scene = Value("windows_day1");
    room.button("WindowsButton")->mouse_exited.emit();
    room.button("DoorButton")->mouse_entered.emit();
    EXPECT_EQ(room.lit_pictures(), std::vector<std::string>{"Windows"});
    room.table->reset_focus();
    EXPECT_TRUE(room.lit_pictures().empty());
}

TEST(OfficeObjects, AClickStartsTheObjectOnceAndOnlyWhenNothingRuns) {
    Room room;
    room.table->_initialize();
    room.world.click(room.button("ShelfButton"));
    // One press can raise clicked more than once, as the last test shows. The first start sets
    // current_scene, and that is what turns the others away.
    EXPECT_EQ(room.office->started, std::vector<std::string>{"shelf"});
    EXPECT_EQ(room.office->current_scene, Value("shelf_day1"));

    // The calendar open, or a story playing: clicks are ignored.
    room.office->started.clear();
    room.office->current_scene = Value("calendar");
    room.world.click(room.button("CalendarButton"));
    room.world.click(room.button("DoorButton"));
    // The scene is cleared before the story is set, so each of the two blocks is tested on its
    // own.
    room.office->current_scene = Value();
    room.office->story_active = true;
    room.world.click(room.button("DoorButton"));
    EXPECT_TRUE(room.office->started.empty());

    room.office->story_active = false;
    // With both blocks lifted the same button works, and the single entry shows that the ignored
    // clicks were not kept for later.
    room.world.click(room.button("CalendarButton"));
    EXPECT_EQ(room.office->started, std::vector<std::string>{"calendar"});
}

TEST(OfficeObjects, ButtonEventsRaiseHoverAndClickAsTheTableSays) {
    // This button belongs to no tree, so it raises only what the signals emitted below cause.
    BackgroundButton b("B", "door");
    std::vector<std::string> events;
    b.hover.connect([&](BackgroundButton*, bool on) { events.push_back(on ? "on" : "off"); });
    b.clicked.connect([&](BackgroundButton*) { events.push_back("click"); });
    b.mouse_entered.emit();
    b.focus_entered.emit();  // already active: no second "on"
    b.button_down.emit();
    b.pressed.emit();
    EXPECT_FALSE(b.active);
    b.button_up.emit();
    b.mouse_exited.emit();
    // One "on" is followed by two clicks and two "off"s, so whoever listens must cope with
    // repeats.
    EXPECT_EQ(events, (std::vector<std::string>{"on", "click", "off", "click", "off"}));
}

}  // namespace
}  // namespace qm
