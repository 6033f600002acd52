/*
 * Drives the menu's save-slot panel in a running scene tree and compares what its cards, buttons
 * and confirmation box show with the slot files in the user folder. Tests usually store slot files
 * first and then open the menu, because the cards are filled when the slots are listed and a later
 * change on disk shows only after another listing. Some tests act through scripted clicks and
 * others call the panel's handlers directly. In both cases time has to be run forward between
 * steps so that boxes can open or close. The fixture's helpers reach the panel through the menu
 * pointer, so a test must set it before using them.
 */
#include <gtest/gtest.h>

#include "FrontEndGame.h"
#include "diagnostics/Debug.h"
#include "services/GlobalFade.h"
#include "game/LoadMenu.h"
#include "game/Menu.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextEdit.h"
#include "platform/files/Portable.h"
#include "ui/SaveEntry.h"

namespace qm {
namespace {

using testing::FrontEndGame;

class SlotPanel : public FrontEndGame {
protected:
    // Opens the menu and runs the tree for half a second, so checks see it after its first frames.
    // It does not set menu_; the caller has to store the result there.
    Menu* open_menu() {
        Menu* m = open(std::make_unique<Menu>(), Menu::SCENE_ID);
        run_for(0.5);
        return m;
    }
    // Dereferences menu_ without a check, so it may be called only after the test has assigned the
    // opened menu.
    LoadMenu& panel() { return *menu_->load_menu(); }
    // Joins the four card texts in slot order with "|", so one comparison covers both content and
    // order. A slot without an entry gives "(none)", which makes a missing card show up as a text
    // mismatch instead of a null dereference.
    std::string texts() {
        std::string out;
        for (int i = 1; i <= 4; ++i) {
            SaveEntry* e = panel().entry(i);
            out += (i > 1 ? "|" : "") + (e ? e->text() : std::string("(none)"));
        }
        return out;
    }
    // Text of the debug message box, where the outcome of loading and trashing is looked for. The
    // tests that read it switch developer_version on before opening the menu.
    std::string overlay() { return Debug::get()->message_box()->text(); }
    // Writes a slot file with empty progress and the given title. A failed ASSERT leaves only this
    // helper, not the calling test, which would then go on without its slot.
    void store_slot(const std::string& name, const std::string& title) {
        ASSERT_TRUE(AtomicFile::store_value(file(name + ".dat"),
                                            Value::dict({{"progress", Value::dict()}, {"savetitle", title}})));
    }

    Menu* menu_ = nullptr;
};

TEST_F(SlotPanel, AFreshUserFolderListsFourEmptySlotsAndDisablesLoad) {
    menu_ = open_menu();
    EXPECT_EQ(panel().save_count, 0);
    EXPECT_TRUE(menu_->load_button()->is_disabled());
    EXPECT_EQ(texts(), "- EMPTY -|- EMPTY -|- EMPTY -|- EMPTY -");
    for (int i = 1; i <= 4; ++i) {
        SaveEntry* e = panel().entry(i);
        ASSERT_NE(e, nullptr);
        // The save code is also the stem of the slot's file: entry 3 has "save3" and is stored in
        // save3.dat.
        EXPECT_EQ(e->savecode, "save" + std::to_string(i));
        // Positions are measured from entry 1, so the check is about the four cards being adjacent
        // and in order, whatever siblings precede them.
        EXPECT_EQ(e->index_in_parent() - panel().entry(1)->index_in_parent(), i - 1);
        EXPECT_TRUE(e->trash()->is_disabled()) << i;
    }
}

TEST_F(SlotPanel, FilledSlotsShowTheirTitlesAndEnableLoad) {
    // The title's parts are month, day, year, hour, minute and second. The card pads hour and
    // minute to two digits and drops the last part, so 21-5-9 is shown as 21:05.
    store_slot("save3", "MAR-2-2026-21-5-9");
    menu_ = open_menu();
    EXPECT_EQ(panel().save_count, 1);
    EXPECT_FALSE(menu_->load_button()->is_disabled());
    // The stored save time keeps its format; the card reads it as a date.
    EXPECT_EQ(texts(), "- EMPTY -|- EMPTY -|2 Mar 2026, 21:05|- EMPTY -");
    // Each trash button follows its own slot: the filled one can be emptied, while its empty
    // neighbour stays disabled.
    EXPECT_FALSE(panel().entry(3)->trash()->is_disabled());
    EXPECT_TRUE(panel().entry(2)->trash()->is_disabled());
}

// Clicks one filled slot twice, answering "No" and then "Yes", so the same test shows that the
// question protects the file and that accepting replaces it.
TEST_F(SlotPanel, NewGameOnAFilledSlotAsksFirstThenWritesItsFileAndAsksForTheOffice) {
    store_slot("save2", "DEC-30-2026-11-17-5");
    menu_ = open_menu();
    int outros = 0;
    // Connected before any click, so that an outro started by the declined attempt would be
    // counted too and push the total above 1.
    globals().ANIM->animation_started.connect([&](const std::string& n) { outros += n == "outro"; });
    EXPECT_EQ(run_script("click **/Launch\nwait 1\nclick **/Start\nwait 0.5\n"
                         "expect-text LoadMenu/SavesPanel/Title NEW GAME\n"
                         "expect-hidden LoadMenu/SavesPanel/Saves/save2/Trash\n"
                         "click LoadMenu/SavesPanel/Saves/save2\nwait 0.4\n"
                         "expect-text LoadMenu/Confirmation/Box/Title 30 Dec 2026, 11:17\n"
                         "expect-text LoadMenu/Confirmation/Box/Message Start a new game here? The save in this slot "
                         "will be lost.\n"
                         "click LoadMenu/Confirmation/ConfirmationNo\nwait 0.4\n"),
              "");
    // "No" keeps the save and starts nothing.
    EXPECT_EQ(AtomicFile::load_value(file("save2.dat")).get("savetitle"), Value("DEC-30-2026-11-17-5"));
    // A scene request is recorded in next_scene, so null shows that declining asked for no change
    // of screen.
    EXPECT_TRUE(globals().next_scene.is_null());
    // Declining leaves the panel open in new-game mode, so the same slot can be clicked again and
    // asks again.
    EXPECT_EQ(run_script("click LoadMenu/SavesPanel/Saves/save2\nwait 0.4\n"
                         "click LoadMenu/Confirmation/ConfirmationYes\n"),
              "");
    // Accepting does not clear the mode; closing the panel does.
    EXPECT_TRUE(panel().new_mode);
    EXPECT_EQ(save().save_name, "save2");
    Value stored = AtomicFile::load_value(file("save2.dat"));
    ASSERT_TRUE(stored.is_dict());
    // The new title is the time of this save, so the test can only check that the old one is gone.
    EXPECT_NE(stored.get("savetitle"), Value("DEC-30-2026-11-17-5"));
    EXPECT_EQ(stored.get("progress"), Value::dict());
    EXPECT_EQ(outros, 1);
    EXPECT_EQ(globals().next_scene, Value("game/Game"));
}

TEST_F(SlotPanel, NewGameOnAnEmptySlotStartsAtOnce) {
    menu_ = open_menu();
    EXPECT_EQ(run_script("click **/Launch\nwait 1\nclick **/Start\nwait 0.5\nclick LoadMenu/SavesPanel/Saves/save3\n"),
              "");
    // Had the question come up, the script's last click would have left the box showing and the
    // slot file unwritten.
    EXPECT_FALSE(panel().cshowing);
    EXPECT_EQ(save().save_name, "save3");
    EXPECT_TRUE(has_file("save3.dat"));
    EXPECT_EQ(globals().next_scene, Value("game/Game"));
}

TEST_F(SlotPanel, LoadingAnEmptySlotKeepsThePanelOpenAndStartsNothing) {
    // One filled slot is needed for the Load button to be enabled at all; the empty slot is then
    // clicked from the open panel.
    store_slot("save1", "JAN-1-2026-1-1-1");
    globals().developer_version = true;
    menu_ = open_menu();
    // A name that is neither the clicked slot nor the filled one, so a failed load that altered
    // the current slot would be noticed.
    save().save_name = "save4";
    EXPECT_EQ(run_script("click **/Launch\nwait 1\nclick MenuMain/Menu/LoadGame2\nwait 0.5\n"
                         "expect-text LoadMenu/SavesPanel/Title LOAD GAME\n"
                         "expect-visible LoadMenu/SavesPanel/Saves/save1/Trash\n"
                         "click LoadMenu/SavesPanel/Saves/save3\nwait 0.2\n"
                         "expect-visible LoadMenu/SavesPanel\n"),
              "");
    EXPECT_TRUE(panel().showing);
    EXPECT_EQ(save().save_name, "save4");
    EXPECT_TRUE(globals().next_scene.is_null());
    EXPECT_NE(overlay().find("Save failed to load."), std::string::npos) << overlay();

    // The filled one loads, closes the panel and asks for the office.
    EXPECT_EQ(run_script("click LoadMenu/SavesPanel/Saves/save1\nwait 0.5\nexpect-hidden LoadMenu\n"), "");
    EXPECT_FALSE(panel().showing);
    EXPECT_EQ(save().save_name, "save1");
    // The title comes from the file, which shows that the slot's content was read and not just its
    // name taken over.
    EXPECT_EQ(save().data.get("savetitle"), Value("JAN-1-2026-1-1-1"));
    EXPECT_NE(overlay().find("Save successfully loaded."), std::string::npos) << overlay();
    EXPECT_EQ(globals().next_scene, Value("game/Game"));
}

TEST_F(SlotPanel, TrashMovesTheFileToTheSystemTrashAfterConfirmation) {
    store_slot("save2", "FEB-2-2026-2-2-2");
    globals().developer_version = true;
    menu_ = open_menu();
    EXPECT_EQ(run_script("click **/Launch\nwait 1\nclick MenuMain/Menu/LoadGame2\nwait 0.5\n"
                         "click LoadMenu/SavesPanel/Saves/save2/Trash\nwait 0.4\n"
                         "expect-visible **/ConfirmationYes\n"
                         "click **/ConfirmationNo\nwait 0.4\n"
                         "expect-hidden LoadMenu/Confirmation\n"),
              "");
    EXPECT_TRUE(has_file("save2.dat"));  // "no" keeps it
    // "No" also forgets the remembered entry, so a later "yes" has nothing to act on.
    EXPECT_EQ(panel().active_save_node, nullptr);

    EXPECT_EQ(run_script("click LoadMenu/SavesPanel/Saves/save2/Trash\nwait 0.4\n"
                         "click **/ConfirmationYes\nwait 0.4\n"
                         "expect-text LoadMenu/SavesPanel/Saves/save2 - EMPTY -\n"
                         "expect-disabled LoadMenu/SavesPanel/Saves/save2/Trash\n"),
              "");
    EXPECT_FALSE(has_file("save2.dat"));
#ifdef __linux__
    // Elsewhere the system's own bin takes it (tests/services/RecycleBinTest.cpp).
    EXPECT_TRUE(std::filesystem::exists(trash_files() / "save2.dat"));
#endif
    EXPECT_NE(overlay().find("save2 successfully deleted."), std::string::npos) << overlay();
    // The count waits for the next listing; closing lists and disables load.
    EXPECT_EQ(panel().save_count, 1);
    // Closing lists the slots again. The count drops from 1 to 0 because save2 was the only save,
    // and that disables Load.
    EXPECT_EQ(run_script("click LoadMenu/SavesPanel/Close\nwait 0.5\nexpect-disabled MenuMain/Menu/LoadGame2\n"), "");
    EXPECT_EQ(panel().save_count, 0);
}

// Makes the move fail by deleting the file between listing and confirmation, then checks that the
// card is not changed to empty.
TEST_F(SlotPanel, AFailedMoveKeepsTheTitleAndSaysSo) {
    // A title that is not in the save-time form is shown unchanged, so the card reads exactly
    // "KEPT".
    store_slot("save1", "KEPT");
    globals().developer_version = true;
    menu_ = open_menu();
    // The mode is set before the panel is shown, so it opens for loading and not for a new game.
    panel().save_mode = false;
    panel().show_panel();
    run_for(0.5);
    // The file goes away by other means before the player confirms.
    std::filesystem::remove(file("save1.dat"));
    // Stands in for a click on the trash button: it remembers the entry and brings up the
    // confirmation that the next handler answers.
    panel()._on_save_trashed(panel().entry(1));
    run_for(0.4);
    panel()._on_ConfirmationYes_pressed();
    EXPECT_EQ(panel().entry(1)->text(), "KEPT");
    // The search text has to match the panel's message letter for letter.
    EXPECT_NE(overlay().find("Faield to delete save1."), std::string::npos) << overlay();
    EXPECT_FALSE(panel().cshowing);
    // With nothing remembered, or the box hidden, "yes" does nothing.
    std::string before = overlay();
    // The first answer used up the remembered entry and hid the box, so the second call must leave
    // the overlay as it was.
    panel()._on_ConfirmationYes_pressed();
    EXPECT_EQ(overlay(), before);
}

TEST_F(SlotPanel, ASlotWrittenBetweenListingsShowsFromTheNextListing) {
    menu_ = open_menu();
    store_slot("save4", "APR-4-2026-4-4-4");
    // The card keeps its text from the last listing although the file now exists.
    EXPECT_EQ(panel().entry(4)->text(), "- EMPTY -");
    panel().load_save_buttons();
    // Relisting replaces the cards, and the old ones leave only at the end of the frame, so the
    // tree has to run before the children are counted.
    run_for(0.1);
    EXPECT_EQ(panel().entry(4)->text(), "4 Apr 2026, 04:04");
    EXPECT_EQ(panel().save_count, 1);
    // The old entries are gone by the end of the frame; four remain.
    std::size_t entries = 0;
    // Adds 1 for each child that is a SaveEntry and 0 for other kinds, so only cards are counted.
    for (const auto& c : panel().get_node("SavesPanel/Saves")->children()) entries += dynamic_cast<SaveEntry*>(c.get()) != nullptr;
    EXPECT_EQ(entries, 4u);
}

// The copies a damaged slot left beside it, by name.
std::vector<std::string> damaged_copies(const std::filesystem::path& dir, const std::string& slot) {
    std::vector<std::string> names;
    // The directory is walked in no set order, so a caller may rely on an element's position only
    // after checking that there is just one.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = path_to_utf8(e.path().filename());
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: the copies of save1 match, while save1.dat itself does not.
        if (name.rfind(slot + ".dat.damaged-", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST_F(SlotPanel, ADamagedSlotShowsAsDamagedIsKeptAsideOnceAndCanBeStartedAfresh) {
    // Each hex escape must be followed by another escape or by a character that is not a hex
    // digit, or it would swallow that character.
    const std::string damaged = "\x85\xa8progress\x80\xa9savetit";  // cut off mid-write
    write_raw("save1.dat", damaged);
    write_raw("save2.dat", "\xa5hello");  // a value, but no save data
    ::testing::internal::CaptureStderr();
    menu_ = open_menu();
    // Repeats the listing after the one made on opening; a second move or a lost label would show
    // in the checks below.
    for (int i = 0; i < 3; ++i) panel().load_save_buttons();
    run_for(0.1);
    std::string said = ::testing::internal::GetCapturedStderr();
    for (const char* slot : {"save1", "save2"}) {
        std::vector<std::string> copies = damaged_copies(user_dir_->path(), slot);
        // Also guards the copies[0] below, which would be out of range if nothing had been kept.
        ASSERT_EQ(copies.size(), 1u) << slot;  // moved aside once, however often the slots are listed
        // Turns the digit in the name into the entry number: "save2"[4] is '2', which gives 2.
        // This works for one-digit slots only.
        SaveEntry* e = panel().entry(slot[4] - '0');
        EXPECT_EQ(e->text(), "DAMAGED — kept as " + copies[0]);
        EXPECT_TRUE(e->damaged);
        // The trash button stays enabled although the slot's own .dat file has been moved away.
        EXPECT_FALSE(e->trash()->is_disabled()) << slot;
        EXPECT_NE(said.find("Slot " + std::string(slot) + " is damaged"), std::string::npos) << said;
        EXPECT_FALSE(has_file(std::string(slot) + ".dat"));
    }
    // The copy must hold the damaged bytes unchanged, including the point where they break off.
    EXPECT_EQ(read_raw(damaged_copies(user_dir_->path(), "save1")[0]), damaged);
    // Damaged slots do not count as saves, so two of them still leave Load disabled.
    EXPECT_EQ(panel().save_count, 0);
    EXPECT_TRUE(menu_->load_button()->is_disabled());

    // Started afresh without a question: nothing is left in it to lose.
    panel().save_mode = panel().new_mode = true;
    panel()._on_save_clicked("save1");
    EXPECT_FALSE(panel().cshowing);
    EXPECT_EQ(AtomicFile::load_value(file("save1.dat")).get("progress"), Value::dict());
    // The empty progress just written is read as the very start of the game, and the card is up to
    // date without another listing.
    EXPECT_EQ(panel().entry(1)->night_label()->text(), "Night 1 · client 1 of 8");
}

TEST_F(SlotPanel, StartWhileOpenRelistsAndClosingClearsNewGameMode) {
    store_slot("save1", "ONE");
    menu_ = open_menu();
    menu_->_on_LoadGame_pressed();
    run_for(0.5);
    EXPECT_TRUE(panel().entry(1)->trash()->visible());
    // Start has no guard: new-game mode, relisted, trash hidden.
    menu_->_on_Start_pressed();
    // Lets the relisting settle. The entry is fetched anew afterwards because the earlier card has
    // been replaced.
    run_for(0.1);
    EXPECT_TRUE(panel().new_mode);
    EXPECT_EQ(panel().title()->text(), "NEW GAME");
    EXPECT_FALSE(panel().entry(1)->trash()->visible());
    // Load while the panel shows does nothing.
    menu_->_on_LoadGame_pressed();
    // Had the press been accepted, it would have put the panel back into load mode and cleared
    // this flag.
    EXPECT_TRUE(panel().save_mode);
    EXPECT_EQ(run_script("click LoadMenu/SavesPanel/Close\nwait 0.5\n"), "");
    // Without this reset the next opening for loading would still carry the new-game title and
    // hide the trash buttons.
    EXPECT_FALSE(panel().new_mode);
    menu_->_on_LoadGame_pressed();
    run_for(0.5);
    EXPECT_EQ(panel().title()->text(), "LOAD GAME");
    EXPECT_TRUE(panel().entry(1)->trash()->visible());
}

TEST_F(SlotPanel, EscClosesThePanelOnTop) {
    store_slot("save1", "ONE");
    menu_ = open_menu();
    menu_->_on_LoadGame_pressed();
    run_for(0.5);
    // Puts the confirmation box on top of the open panel, giving Esc two layers to close one at a
    // time.
    panel()._on_save_trashed(panel().entry(1));
    run_for(0.4);
    // Sends a full key press and release, then waits for the closing to finish, so each call
    // closes at most one layer before the next one.
    auto esc = [this] {
        InputEvent down = InputEvent::key_event(SDLK_ESCAPE, true);
        tree().dispatch_input(down);
        InputEvent up = InputEvent::key_event(SDLK_ESCAPE, false);
        tree().dispatch_input(up);
        run_for(0.5);
    };
    esc();
    EXPECT_FALSE(panel().cshowing);
    EXPECT_TRUE(panel().showing);
    // Esc on the question counts as "No": the box goes and the save stays.
    EXPECT_TRUE(has_file("save1.dat"));
    esc();
    EXPECT_FALSE(panel().showing);
    EXPECT_FALSE(panel().is_visible_in_tree());
    // Nothing left to close: Esc does nothing on the menu itself.
    esc();
    EXPECT_EQ(tree().current_scene(), menu_);
    EXPECT_FALSE(tree().quit_requested());
}

}  // namespace
}  // namespace qm
