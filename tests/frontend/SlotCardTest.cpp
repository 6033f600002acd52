/*
 * Covers what a save slot shows and keeps: the words on its card, its picture, its time played and
 * the notice when a save fails. The SlotCard tests are pure and build their slot data in memory,
 * while the SlotPictureLife tests run the game against real files. There a save only asks for a
 * picture; later frames take it, so the tests step the tree between saving and looking for the
 * file. Starting the slot anew, leaving the screen or trashing the slot must each have its effect
 * on that picture.
 */
#include <gtest/gtest.h>

#include "FrontEndGame.h"
#include "game/LoadMenu.h"
#include "game/Menu.h"
#include "services/Notification.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "scripts/Goals.h"
#include "services/SlotPictures.h"
#include "services/NotifUI.h"
#include "ui/SaveEntry.h"
#include "ui/SlotCard.h"
#include "ui/SlotThumbnail.h"

namespace qm {
namespace {

using testing::FrontEndGame;

// Save data of a night with `decided` clients whose loan is settled.
Value night(int decided, bool ended = false, std::int64_t budget = 50000) {
    // These Values share their data: what is set on week or on a client also shows in goals, which
    // is what gets returned.
    Value goals = Goals::values();
    Value week = goals.get(1);
    week.set("budget", budget);
    week.set("end", ended);
    Value targets = week.get("targets");
    // Marks the first clients in key order. With `decided` at 2, two of them have received money
    // and the card is expected to say client 3 of 8.
    int n = 0;
    for (const Value& client : targets.keys())
        if (n++ < decided) targets.get(client).set("received", 1000);
    return Value::dict({{"progress", Value::dict({{"goals", goals}})}, {"savetitle", "DEC-30-2026-11-17-5"}});
}

// Wraps data as if it had been read from a good slot file, with no disk involved.
Save::SlotRead filled(Value data) {
    Save::SlotRead read;
    read.state = Save::SlotRead::State::Filled;
    read.data = std::move(data);
    return read;
}

TEST(SlotCard, TheCardTellsWhenWhereAndHowLongInWords) {
    struct Case {
        const char* what;
        Save::SlotRead read;
        std::string title, night, budget, played;
    };
    // For a damaged slot, detail is the name of the kept copy, and the card quotes it in the
    // title.
    Save::SlotRead damaged;
    damaged.state = Save::SlotRead::State::Damaged;
    damaged.detail = "save1.dat.damaged-20270104-091530-000123";
    Save::SlotRead unmovable = damaged;
    // An empty detail tells the card that no copy was made, which changes both of its lines.
    unmovable.detail.clear();
    Save::SlotRead refused;
    refused.state = Save::SlotRead::State::Unreadable;
    // For an unreadable slot, detail is a whole message, and the card shows it unchanged in the
    // place of the night.
    refused.detail = "Cannot open \"save2.dat\" (Permission denied). Check its permissions.";
    // Without goals in its progress, the card must fall back on the starting figures: client 1 of
    // 8 and a budget of ₱50,000.
    Value fresh = Value::dict({{"progress", Value::dict()}, {"savetitle", "JAN-1-2027-0-5-0"}});
    Value played = night(2, false, 43889);
    // 3725 s is 1 h 2 min 5 s. The odd seconds are dropped and the minutes padded, giving "1 h 02
    // min".
    played.set(Save::TIME_PLAYED, 3725);
    Value minute = night(7);
    // 65 s is cut down to 1 min. The 30 s below would come to 0 min and so gets words of its own.
    minute.set(Save::TIME_PLAYED, 65);
    // All eight clients are decided but the night is not marked as ended, so the card says "the
    // week's end". The same night with the end flag set reads "finished".
    Value moments = night(8);
    moments.set(Save::TIME_PLAYED, 30);
    Value foreign_title = night(0);
    foreign_title.set("savetitle", "my save");
    const Case cases[] = {
        {"a slot just started", filled(fresh), "1 Jan 2027, 00:05", "Night 1 · client 1 of 8", "Budget ₱50,000", ""},
        {"two clients decided", filled(played), "30 Dec 2026, 11:17", "Night 1 · client 3 of 8", "Budget ₱43,889",
         "Played 1 h 02 min"},
        {"the last client at the desk", filled(minute), "30 Dec 2026, 11:17", "Night 1 · client 8 of 8",
         "Budget ₱50,000", "Played 1 min"},
        {"every client decided", filled(moments), "30 Dec 2026, 11:17", "Night 1 · the week's end", "Budget ₱50,000",
         "Played under a minute"},
        {"the night played out", filled(night(8, true, 1200)), "30 Dec 2026, 11:17", "Night 1 · finished",
         "Budget ₱1,200", ""},
        {"a title that is no save time", filled(foreign_title), "my save", "Night 1 · client 1 of 8", "Budget ₱50,000",
         ""},
        {"an empty slot", Save::SlotRead(), "- EMPTY -", "", "", ""},
        {"a damaged slot", damaged, "DAMAGED — kept as save1.dat.damaged-20270104-091530-000123",
         "A new game can start here; Delete takes the kept copy to the trash.", "", ""},
        {"a damaged slot that could not be moved", unmovable, "DAMAGED — it cannot be read",
         "It is left where it is; a new game here keeps a copy of it first.", "", ""},
        {"a slot the system will not let us read", refused, "CANNOT BE READ — the file is left as it is",
         refused.detail, "", ""},
    };
    for (const Case& c : cases) {
        SlotCard card = SlotCard::of(c.read);
        EXPECT_EQ(card.title, c.title) << c.what;
        EXPECT_EQ(card.night, c.night) << c.what;
        EXPECT_EQ(card.budget, c.budget) << c.what;
        EXPECT_EQ(card.played, c.played) << c.what;
    }
}

TEST(SlotCard, TheSaveTimeReadsAsADateAndAnythingElseStandsAsItIs) {
    // The stored form is month, day, year, hour, minute, second. Seconds are not shown, and hour
    // and minute are padded: 7-5 becomes 07:05. An unknown month, day 32, hour 24, or one part too
    // few or too many makes the text come back as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"DEC-30-2026-11-17-5", "30 Dec 2026, 11:17"}, {"SEP-9-2024-7-5-3", "9 Sep 2024, 07:05"},
        {"JAN-1-2024-0-0-0", "1 Jan 2024, 00:00"},    {"DEC-31-2024-23-59-0", "31 Dec 2024, 23:59"},
        {"FOO-1-2024-0-0-0", "FOO-1-2024-0-0-0"},     {"DEC-32-2024-0-0-0", "DEC-32-2024-0-0-0"},
        {"DEC-1-2024-24-0-0", "DEC-1-2024-24-0-0"},   {"DEC-1-2024-0-0", "DEC-1-2024-0-0"},
        {"DEC-1-2024-0-0-0-0", "DEC-1-2024-0-0-0-0"}, {"", ""},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(SlotCard::readable_date(stored), shown) << stored;
}

class SlotPictureLife : public FrontEndGame {
protected:
    // Steps n frames of 1/60 s, then lets the picture work they began run to its end, so that
    // files can be checked right after. finish() without a frame before it takes no picture.
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree().step(1.0 / 60);
        save().pictures().finish();
    }
    Menu* open_menu() {
        Menu* m = open(std::make_unique<Menu>(), Menu::SCENE_ID);
        run_for(0.5);
        return m;
    }
};

TEST_F(SlotPictureLife, APictureIsTakenAfterTheSavingFrameAndGoesWithItsSlot) {
    save().start_slot("save1");
    EXPECT_FALSE(has_file("save1.png")) << "a fresh slot has no picture";
    ASSERT_TRUE(save().save_game());
    // Not in the frame that saves.
    EXPECT_TRUE(save().pictures().pending());
    save().pictures().finish();
    EXPECT_FALSE(has_file("save1.png"));
    // The picture needs frames after the one that saved; three are enough.
    frames(3);
    ASSERT_TRUE(has_file("save1.png"));
    // The loaded surface belongs to the caller and is freed below.
    SDL_Surface* picture = SlotPictures::load(file("save1.png"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, SlotPictures::WIDTH);
    EXPECT_EQ(picture->h, SlotPictures::HEIGHT);
    SDL_FreeSurface(picture);

    // The card shows it; a damaged picture shows as "no picture".
    Menu* menu = open_menu();
    LoadMenu& panel = *menu->load_menu();
    EXPECT_TRUE(panel.entry(1)->picture()->has_picture());
    write_raw("save1.png", "not a picture");
    // The entries read the files again here, so the broken picture is noticed.
    panel.load_save_buttons();
    EXPECT_FALSE(panel.entry(1)->picture()->has_picture());
    EXPECT_TRUE(panel.entry(1)->picture()->get_node("NoPicture")->is_inside_tree());

    // Trashed with the slot.
    save().save_game();
    // The new save puts a real picture in place of the broken one, so that there is one to trash.
    frames(3);
    panel.save_mode = false;
    panel.show_panel();
    run_for(0.5);
    // This only asks for confirmation. The files go when Yes is pressed, after the question has
    // had time to appear.
    panel._on_save_trashed(panel.entry(1));
    run_for(0.4);
    panel._on_ConfirmationYes_pressed();
    EXPECT_FALSE(has_file("save1.dat"));
    EXPECT_FALSE(has_file("save1.png"));
#ifdef __linux__
    // Looked up in the trash folder on Linux only; elsewhere the test settles for the file being
    // gone from its place.
    EXPECT_TRUE(std::filesystem::exists(trash_files() / "save1.png"));
#endif
}

TEST_F(SlotPictureLife, ANewGameOverASlotDropsTheOldGamesPicture) {
    save().start_slot("save2");
    save().save_game();
    frames(3);
    ASSERT_TRUE(has_file("save2.png"));
    save().save_game();  // a picture asked for and not yet taken
    // Must drop the finished picture and the pending request alike. If only the file went, the
    // frames below would bring a picture back.
    save().start_slot("save2");
    frames(3);
    EXPECT_FALSE(has_file("save2.png"));
}

// A save made as the game leaves (the Menu button, the pause menu's Main
// menu) must not leave the slot with a picture of the next screen.
TEST_F(SlotPictureLife, ASaveWhoseScreenHasGoneBeforeThePictureKeepsTheLastPicture) {
    open(std::make_unique<Menu>(), Menu::SCENE_ID);
    save().start_slot("save3");
    save().save_game();
    frames(3);
    ASSERT_TRUE(has_file("save3.png"));
    // The write time is compared because a file rewritten with a picture of the new screen would
    // still exist.
    auto before = std::filesystem::last_write_time(file("save3.png"));
    save().save_game();
    open(std::make_unique<Menu>(), Menu::SCENE_ID);  // another screen before the picture
    frames(3);
    // The request is given up, not put off until the next screen.
    EXPECT_FALSE(save().pictures().pending());
    EXPECT_EQ(std::filesystem::last_write_time(file("save3.png")), before) << "the old picture stands";
}

TEST_F(SlotPictureLife, AnOldSlotFileWithoutTheNewKeysLoadsAndCountsNoTime) {
    // Written straight to disk, without the time played key that saving a newly started slot adds.
    ASSERT_TRUE(AtomicFile::store_value(file("save3.dat"), Value::dict({{"progress", Value::dict()},
                                                                          {"savetitle", "MAR-2-2026-21-5-9"}})));
    Menu* menu = open_menu();
    SaveEntry* e = menu->load_menu()->entry(3);
    EXPECT_EQ(e->text(), "2 Mar 2026, 21:05");
    EXPECT_EQ(e->details_label()->text(), "Budget ₱50,000");  // no time played figure
    EXPECT_TRUE(e->picture()->visible());
    EXPECT_FALSE(e->picture()->has_picture());
    ASSERT_TRUE(save().load_save("save3"));
    // Names the slot that save_game below writes to, so that the file checked at the end is
    // save3.dat.
    save().save_name = "save3";
    // No value means the time is unknown, unlike the 0 of a newly started slot. Saving must keep
    // it so and not add the key, or the card would claim a time nobody counted.
    EXPECT_FALSE(save().time_played().has_value());
    ASSERT_TRUE(save().save_game());
    EXPECT_FALSE(AtomicFile::load_value(file("save3.dat")).has(Save::TIME_PLAYED));
}

TEST_F(SlotPictureLife, TimeIsCountedOnlyWhilePlayingASlot) {
    save().start_slot("save1");
    save().count_time(5, 5);  // on no play screen
    EXPECT_EQ(save().time_played().value_or(-1), 0);
    tree().change_scene_to(std::make_unique<Control>(), "game/Game");
    // An empty step lets the scene change take effect, so that the game screen is current when
    // time is counted.
    tree().step(0);
    // The first argument is the frame's own step, the second the real time gone by. A gap of 20 s
    // counts in full, but one of 3600 s counts only as its frame, which makes 20 + 1/60 s
    // together.
    save().count_time(1.0 / 60, 20);   // the window slept between two frames
    save().count_time(1.0 / 60, 3600); // nobody there for an hour
    EXPECT_NEAR(save().time_played().value_or(-1), 20 + 1.0 / 60, 1e-9);
    ASSERT_TRUE(save().save_game());
    // The file holds whole seconds, so the sixtieth is dropped.
    EXPECT_EQ(AtomicFile::load_value(file("save1.dat")).get(Save::TIME_PLAYED), Value(20));
}

TEST_F(SlotPictureLife, AFailedWriteIsShownOnceNamingTheFileAndTheGameGoesOn) {
    save().start_slot("save3");
    // A folder where the file should go: every save of it fails.
    std::filesystem::remove(file("save3.dat"));
    // A file cannot be written where a folder of that name stands, which makes the failure certain
    // without touching permissions.
    std::filesystem::create_directory(file("save3.dat"));
    ::testing::internal::CaptureStderr();
    // Five failures in a row must lead to a single notice. It is already on show, which is why the
    // queue is expected to be empty.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(save().save_game());
    ::testing::internal::GetCapturedStderr();
    run_for(0.5);
    Notification& popup = *globals().NOTIFY;
    EXPECT_TRUE(popup.notifying);
    EXPECT_EQ(popup.queue.size(), 0u) << "one notice for one kind of failure";
    std::string title = popup.panel()->title_label()->text();
    std::string text = popup.panel()->content_label()->text();
    EXPECT_EQ(title, "Not saved: save3.dat");
    EXPECT_NE(text.find("save3.dat"), std::string::npos) << text;
    EXPECT_NE(text.find("The game goes on."), std::string::npos) << text;
    EXPECT_EQ(text.find(path_to_utf8(user_dir_->path())), std::string::npos) << "the file, not its whole path: " << text;
    // The same failure striking another file is the same kind: not told again.
    std::filesystem::remove(file("scenes.dat"));
    std::filesystem::create_directory(file("scenes.dat"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save().update_scenes("customer1_intro"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(popup.queue.size(), 0u);
    // The folder is empty, so a plain remove takes it away.
    std::filesystem::remove(file("scenes.dat"));
    // Once it writes again, a later failure is news again.
    std::filesystem::remove(file("save3.dat"));
    // A save that works ends the silence: the failure after it counts as new.
    EXPECT_TRUE(save().save_game());
    std::filesystem::remove(file("save3.dat"));
    std::filesystem::create_directory(file("save3.dat"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save().save_game());
    ::testing::internal::GetCapturedStderr();
    // The queue grew from 0 to 1, so the later failure did bring a second notice.
    EXPECT_EQ(popup.queue.size(), 1u);
}

}  // namespace
}  // namespace qm
