/*
 * Checks how save slots, scene counters and other value files are written, read back and repaired,
 * by driving the save service against real files in the fixture's folder. Files placed before
 * start() or restart() play the part of what an earlier run left, so that order matters. What
 * still holds after a restart must have come from disk, not from memory. Damaged files are moved
 * aside before a write, while files the system refuses to open stay untouched and their values
 * live in memory. Where messages matter, standard error is captured around the calls that print
 * them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "ServicesFixture.h"
#include "services/Notification.h"
#include "platform/controls/Label.h"
#include "services/NotifUI.h"
#include "platform/files/OS.h"
#include "platform/files/ValueCodec.h"

namespace qm {
namespace {

using SaveStore = testing::ServicesTest;

// Compared with a plain vector, this list checks the order of the keys and whether each is a
// number or a string.
std::vector<Value> keys_of(const Value& dict) { return dict.keys(); }

// The file and the table in memory are checked separately: a start that only set up the table
// would leave no scenes.dat for the next run to read.
TEST_F(SaveStore, FirstRunWritesEmptySceneCountersBeforeAnySceneStarts) {
    start();
    ASSERT_TRUE(has_file("scenes.dat"));
    EXPECT_EQ(stored("scenes.dat"), Value::dict());
    EXPECT_EQ(save().scenes, Value::dict());
}

TEST_F(SaveStore, UnreadableCountersStartEmptyAndTheFileIsMended) {
    // The loop shares one folder, so each round damages the file that the round before had mended.
    // The empty string covers a file that exists but holds no bytes.
    for (const std::string& bytes : {std::string("not a value"), std::string(""), std::string("\x93\x01", 2)}) {
        write_raw("scenes.dat", bytes);
        restart();
        EXPECT_TRUE(save().scenes.is_dict());
        EXPECT_EQ(save().scenes.size(), 0u);
        EXPECT_EQ(stored("scenes.dat"), Value::dict());
    }
    // A file holding a value that is no counter table is mended the same way.
    store("scenes.dat", Value::array({1, 2}));
    // Here the bytes decode well, so only a check on the kind of the decoded value can reject
    // them.
    restart();
    EXPECT_EQ(stored("scenes.dat"), Value::dict());
}

// A counter that was loaded goes on from its stored value, and a new one starts at 1: week1_intro
// goes from 2 to 3, customer1_intro is counted twice from nothing to 2, and monster1_intro ends at
// 1.
TEST_F(SaveStore, SceneCountsGrowAndKeepTheOrderOfFirstStart) {
    store("scenes.dat", Value::dict({{"week1_intro", 2}}));
    start();
    EXPECT_TRUE(save().update_scenes("customer1_intro"));
    EXPECT_TRUE(save().update_scenes("week1_intro"));
    EXPECT_TRUE(save().update_scenes("customer1_intro"));
    EXPECT_TRUE(save().update_scenes("monster1_intro"));

    Value want = Value::dict({{"week1_intro", 3}, {"customer1_intro", 2}, {"monster1_intro", 1}});
    EXPECT_EQ(save().scenes, want);
    EXPECT_EQ(stored("scenes.dat"), want);  // the file holds every counter, in the same order
    // The last check repeats after a restart, so that reading the table back is covered as well as
    // writing it.
    restart();
    EXPECT_EQ(save().scenes, want);
}

// Adding one to INT64_MAX would overflow a signed integer, which is undefined in C++, so the count
// has to stop at the limit. idle_day1 starts one below it: the first call brings it to INT64_MAX
// and the second leaves it there. The calls still return true, since a count that cannot grow is
// not a failure.
TEST_F(SaveStore, ASceneCountAtTheTopOfItsRangeStaysThere) {
    store("scenes.dat", Value::dict({{"week1_intro", INT64_MAX}, {"idle_day1", INT64_MAX - 1}}));
    start();
    EXPECT_TRUE(save().update_scenes("week1_intro"));
    EXPECT_TRUE(save().update_scenes("idle_day1"));
    EXPECT_TRUE(save().update_scenes("idle_day1"));
    Value want = Value::dict({{"week1_intro", INT64_MAX}, {"idle_day1", INT64_MAX}});
    EXPECT_EQ(save().scenes, want);
    EXPECT_EQ(stored("scenes.dat"), want);
}

TEST_F(SaveStore, AFreshSlotLoadsBackAsExactlyProgressAndItsTimestamp) {
    start();
    // new_save() without an argument writes the slot named by save_name, which the later load of
    // save2 confirms.
    save().save_name = "save2";
    save().new_save();
    // The title comes from the clock, so it is kept from before the restart and compared with the
    // loaded one instead of being written out here.
    std::string title = save().data.get("savetitle").as_string();
    ASSERT_FALSE(title.empty());

    restart();
    ASSERT_TRUE(save().load_save("save2"));
    EXPECT_EQ(save().data, Value::dict({{"progress", Value::dict()}, {"savetitle", title}}));
    // The loaded slot must hold these two keys and nothing else, progress first.
    EXPECT_EQ(keys_of(save().data), (std::vector<Value>{"progress", "savetitle"}));
}

TEST_F(SaveStore, ANewSaveDropsWhatTheSlotInUseHeldBefore) {
    start();
    save().data.set("progress", Value::dict({{1, Value::dict({{"customer1", Value::dict({{"x", 1}})}})}}));
    save().data.set("stray", true);
    // Copying a Value that holds a dictionary shares the dictionary, so this is a second handle on
    // the save data and not a snapshot. new_save() must therefore empty and refill that same
    // dictionary; putting a new one in its place would leave other holders with the old story.
    Value same_dict = save().data;
    save().new_save("save1");
    EXPECT_TRUE(same_object(save().data, same_dict));  // screens holding the save data see the fresh one
    EXPECT_EQ(save().data.get("progress"), Value::dict());
    EXPECT_FALSE(save().data.has("stray"));
    EXPECT_EQ(stored("save1.dat"), save().data);
}

// Save data as the office leaves it: week counters under whole-number keys,
// the goals table under a string key beside them, and client target records
// with null fields, in the order the post-end scenes must play.
Value played_save() {
    // The clients are deliberately out of alphabetical order, so a writer that sorted its keys
    // would be caught. The records also mix whole numbers, a real number, text and nulls, to cover
    // each of these kinds in one round trip.
    Value targets = Value::dict({
        {"customer3", Value::dict({{"target", 18000}, {"given", Value()}, {"interest", 0.5}, {"end", Value()}})},
        {"monster1", Value::dict({{"target", 5000}, {"given", 4900}, {"interest", Value()}, {"end", "monster1_end1"}})},
        {"customer1", Value::dict({{"target", 12000}, {"given", Value()}, {"interest", Value()}, {"end", Value()}})},
    });
    // The week number is a whole-number key here too, one level further down, so key kinds must
    // survive at any depth and not just directly under progress.
    Value goals = Value::dict({{1, Value::dict({{"budget", 50000}, {"targets", targets}, {"ended", false}})}});
    Value progress = Value::dict({
        {1, Value::dict({{"customer3", Value::dict({{"customer3_collateral_yourself", 1}})}})},
        {"goals", goals},
        {2, Value::dict()},
    });
    return Value::dict({{"progress", progress}, {"savetitle", "SEP-9-2024-7-5-3"}});
}

// The data passes from memory to save1.dat and back through a restart. Key kinds matter because a
// week stored under 1 would not be found again if it came back under "1".
TEST_F(SaveStore, SavedDataComesBackWithKeyKindsNullsAndOrderIntact) {
    start();
    save().new_save("save1");
    Value played = played_save();
    save().data.set("progress", played.get("progress"));
    save().data.set("savetitle", played.get("savetitle"));
    // The minimal save is needed here: save_game() would replace the title set above with the
    // current time, and the comparison with the played data would fail.
    ASSERT_TRUE(save().update_save_min());

    restart();
    // With no name given, the load uses the slot that save_name holds after a start, which is
    // save1.
    ASSERT_TRUE(save().load_save());
    // Beside the played data, the time played in the slot (none on this screen).
    played.set(Save::TIME_PLAYED, 0);
    EXPECT_EQ(save().data, played);
    const Value progress = save().data.get("progress");
    // The number and the string are different keys: week 1 has to be found under 1 and must not
    // also appear under "1".
    EXPECT_TRUE(progress.has(1));
    EXPECT_FALSE(progress.has("1"));
    EXPECT_TRUE(progress.has("goals"));
    EXPECT_TRUE(progress.get("goals").has(1));
    const Value targets = progress.get("goals").get(1).get("targets");
    EXPECT_EQ(keys_of(targets), (std::vector<Value>{"customer3", "monster1", "customer1"}));
    // A null field has to come back as a key that holds null. Leaving such keys out of the file
    // would lose the difference between a client with no result yet and a record without that
    // field.
    EXPECT_TRUE(targets.get("customer3").find("given")->is_null());
    // Interest must remain a real number and not be rounded to a whole one.
    EXPECT_TRUE(targets.get("customer3").get("interest").is_real());
}

TEST_F(SaveStore, SavingRefreshesTheTimestampUnlessItIsTheMinimalSave) {
    start();
    save().new_save();
    // "old" can never be a timestamp, so the check for a refreshed title does not depend on the
    // clock having moved on.
    save().data.set("savetitle", "old");
    ASSERT_TRUE(save().update_save_min());
    EXPECT_EQ(stored("save1.dat").get("savetitle"), Value("old"));
    ASSERT_TRUE(save().save_game());
    // The new title must be in memory and in the file alike, so save_game() has to set it before
    // it writes.
    EXPECT_NE(save().data.get("savetitle"), Value("old"));
    EXPECT_EQ(stored("save1.dat"), save().data);
}

TEST_F(SaveStore, LoadingASlotWithoutReadableSaveDataChangesNothing) {
    start();
    save().new_save("save3");
    save().save_name = "save3";
    // This change is made in memory only, so the data now differs from save3.dat. A failed load
    // that fell back to reading the slot again would show up as a lost week.
    save().data.get("progress").set(1, Value::dict());
    Value before = save().data;
    // The two copies catch different faults: the handle shows whether the data was replaced by
    // another dictionary, and the deep copy shows whether the same dictionary was changed in
    // place.
    Value copy = save().data.deep_copy();
    write_raw("save2.dat", "damaged");
    store("save4.dat", Value(42));

    // Each name fails for its own reason: save1 was never written, save2 does not decode, save4
    // decodes to a number, and "../save3" is no plain slot name even though a save3 exists.
    for (const char* slot : {"save1", "save2", "save4", "../save3"}) {
        EXPECT_FALSE(save().load_save(slot)) << slot;
        EXPECT_TRUE(same_object(save().data, before)) << slot;
        EXPECT_EQ(save().data, copy) << slot;
        EXPECT_EQ(save().save_name, "save3") << slot;
    }
}

// Loading the slot that is already in use must still build new dictionaries, at the top and inside
// progress. Otherwise a change made through an old handle would reach into the loaded game.
TEST_F(SaveStore, ALoadedSlotIsACopyOfItsOwn) {
    start();
    save().new_save("save1");
    Value before = save().data;
    ASSERT_TRUE(save().load_save("save1"));
    EXPECT_FALSE(same_object(save().data, before));
    EXPECT_FALSE(same_object(save().data.get("progress"), before.get("progress")));
}

TEST_F(SaveStore, SavingBeforeAnySlotIsStartedOrLoadedLeavesEverySlotUntouched) {
    store("save1.dat", played_save());
    store("save3.dat", played_save());
    // Raw bytes are compared in the end, not decoded values, so even a rewrite with the same
    // contents but another encoding would be noticed.
    std::string slot1 = read_raw("save1.dat");
    std::string slot3 = read_raw("save3.dat");
    start();

    // As when the gallery is entered straight from the menu.
    EXPECT_FALSE(save().save_game());
    // A slot named outright is refused as well: what counts is that no save data is held, not
    // whether a target is known. Writing here would put an empty dictionary over a real save.
    EXPECT_FALSE(save().update_save("save3"));
    EXPECT_FALSE(save().update_save_min("save2"));
    // An outcome of a story played without a slot, as the prologue from the
    // menu is, saves nothing and says nothing about it.
    ::testing::internal::CaptureStderr();
    // The ending's name must still come back unchanged, so the story can go on although nothing is
    // stored.
    EXPECT_EQ(globals().get_special_endings("customer3_final"), "customer3_final");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(read_raw("save1.dat"), slot1);
    EXPECT_EQ(read_raw("save3.dat"), slot3);
    EXPECT_FALSE(has_file("save2.dat"));
    EXPECT_EQ(save().data, Value::dict());  // not even the timestamp went in
}

// The parts go in as year, month, day but come out as month, day, year. Single digits stay single,
// so 2024, 9, 9, 7, 5, 3 gives SEP-9-2024-7-5-3, and midnight gives three zeros. December and
// January check both ends of the month table.
TEST(SaveTimestamp, HasMonthAbbreviationAndNumbersWithoutLeadingZeros) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* want;
    };
    for (const Case& c : {Case{2024, 9, 9, 7, 5, 3, "SEP-9-2024-7-5-3"},
                          Case{2024, 12, 31, 23, 59, 0, "DEC-31-2024-23-59-0"},
                          Case{2024, 1, 1, 0, 0, 0, "JAN-1-2024-0-0-0"},
                          Case{2025, 2, 28, 12, 30, 59, "FEB-28-2025-12-30-59"},
                          Case{2030, 6, 15, 10, 10, 10, "JUN-15-2030-10-10-10"}})
        EXPECT_EQ(Save::format_timestamp(c.y, c.mo, c.d, c.h, c.mi, c.s), c.want);
}

TEST_F(SaveStore, TimestampOfNowHasTheSixFields) {
    start();
    // The pattern for hour, minute and second allows 0 and 10 but not 05, and the day may not
    // start with 0 at all. This holds whatever the clock shows.
    std::regex form("(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)-[1-9][0-9]?-[0-9]{4}-([1-9]?[0-9]-){2}[1-9]?[0-9]");
    EXPECT_TRUE(std::regex_match(save().get_timestamp(), form)) << save().get_timestamp();
}

TEST_F(SaveStore, TheSaveTitleTellsTheLocalDateHourAndMinute) {
    start();
    // Read around the title, so a minute that turns in between still agrees.
    OS::DateTime before = OS::local_datetime();
    std::string title = save().get_timestamp();
    OS::DateTime after = OS::local_datetime();
    auto title_of = [](const OS::DateTime& t) {
        // The seconds are passed as 0 because they are cut off with the last hyphen:
        // SEP-9-2024-7-5-0 becomes SEP-9-2024-7-5.
        std::string full = Save::format_timestamp(t.year, t.month, t.day, t.hour, t.minute, 0);
        return full.substr(0, full.rfind('-'));  // without the seconds
    };
    std::string shown = title.substr(0, title.rfind('-'));
    EXPECT_TRUE(shown == title_of(before) || shown == title_of(after))
        << title << " against " << title_of(before) << " / " << title_of(after);
}

// A name that would leave the folder gives an empty path, a failed write and a null read. The
// check of the parent folder makes sure that the refused write also left no file behind.
TEST_F(SaveStore, SlotPathsLieInTheUserFolderAndNamesCannotLeaveIt) {
    start();
    EXPECT_EQ(save().get_save_path("save3"), UserDir::path() / "save3.dat");
    EXPECT_EQ(save().get_save_path("../save3"), std::filesystem::path());
    EXPECT_FALSE(save().__save_database("../escaped", Value(1)));
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escaped.dat"));
    EXPECT_TRUE(save().__load_database("../escaped").is_null());
}

TEST_F(SaveStore, ValueFilesCanLiveInAnotherFolder) {
    start();
    std::filesystem::path other = dir_ / "other";
    std::filesystem::create_directories(other);
    ASSERT_TRUE(save().__save_database("elsewhere", Value::dict({{"a", 1}}), other));
    EXPECT_EQ(save().__load_database("elsewhere", other), Value::dict({{"a", 1}}));
    // The name alone still means the user folder, so a file written elsewhere must not be found
    // without naming its folder.
    EXPECT_TRUE(save().__load_database("elsewhere").is_null());
    // Missing folders are not created on the way; the write fails instead.
    EXPECT_FALSE(save().__save_database("elsewhere", Value(1), dir_ / "missing" / "folder"));
}

// A shallow copy has its own outer dictionary but the same progress inside, so setting a key on
// the copy leaves the save alone while changing its progress does not. A caller that means to edit
// nested values needs the deep copy.
TEST_F(SaveStore, ShallowCopiesShareNestedValuesAndDeepCopiesDoNot) {
    start();
    save().new_save();
    Value shallow = save().get_save();
    Value deep = save().get_save(true);
    EXPECT_FALSE(same_object(shallow, save().data));
    EXPECT_TRUE(same_object(shallow.get("progress"), save().data.get("progress")));
    EXPECT_FALSE(same_object(deep.get("progress"), save().data.get("progress")));
    EXPECT_EQ(deep, save().data);
}

// One call answers for both kinds of path: scenes.dat exists because the start wrote it, and the
// story text is found by its resource name. An empty path, which is what a refused slot name
// yields, counts as missing.
TEST_F(SaveStore, PathsExistOnDiskOrAsResources) {
    start();
    EXPECT_TRUE(save().path_exists(save().get_save_path("scenes")));
    EXPECT_FALSE(save().path_exists(save().get_save_path("save1")));
    EXPECT_TRUE(save().path_exists("story/Story1.txt"));
    EXPECT_FALSE(save().path_exists("scenes/no_such_picture"));
    EXPECT_FALSE(save().path_exists(""));
}

TEST_F(SaveStore, AFailedWriteIsReportedOnStandardErrorInAPlayersBuild) {
    start();
    // A folder where the file should go: the rename onto it fails.
    std::filesystem::create_directory(dir_ / "save3.dat");
    ::testing::internal::CaptureStderr();
    bool written = save().__save_database("save3", Value::dict({{"savetitle", "x"}}));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(written);
    // The message has to name the file, so that a player can tell which save was not written.
    EXPECT_NE(err.find("save3.dat"), std::string::npos) << "stderr: " << err;
}

TEST_F(SaveStore, ADamagedFileIsMovedAsideBeforeItIsWrittenAfresh) {
    // One bit flipped in a record of achievements: it no longer decodes, and
    // the start rewrites it; the player's record must survive beside it.
    std::string good = ValueCodec::encode(Value::dict({{"seen", Value::array({"youwin"})}, {"youwin", 1}}));
    std::string flipped = good;
    // The flip is made on a copy, as the flipped bytes are needed again below to prove that the
    // file set aside was not altered.
    flipped[0] = static_cast<char>(flipped[0] ^ 0x10);
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before start() reads it.
        std::ofstream(dir_ / "progress.dat", std::ios::binary) << flipped;
    }
    ::testing::internal::CaptureStderr();
    start();
    std::string err = ::testing::internal::GetCapturedStderr();
    std::vector<std::filesystem::path> asides;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        if (e.path().filename().string().rfind("progress.dat.damaged-", 0) == 0) asides.push_back(e.path());
    // This has to stop the test when it fails, because the lines below index the first entry.
    ASSERT_EQ(asides.size(), 1u) << "stderr: " << err;
    std::ifstream in(asides[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, flipped);
    EXPECT_NE(err.find(asides[0].string()), std::string::npos) << "stderr says where it went: " << err;
    EXPECT_TRUE(save().__load_database("progress").is_dict()) << "a fresh record is written";
}

// Matches from the start of the file name, so "save1.dat" finds its own copies but not those of
// another file whose name merely contains it. What follows the prefix is left open.
std::vector<std::filesystem::path> asides_of(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::filesystem::path> asides;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(name + ".damaged-", 0) == 0) asides.push_back(e.path());
    return asides;
}

TEST_F(SaveStore, ADamagedSlotIsMovedAsideOnceHoweverOftenItIsSavedAfterwards) {
    write_raw("save1.dat", "not a value");
    ::testing::internal::CaptureStderr();
    start();
    Value read = save().__load_database("save1");
    EXPECT_TRUE(read.is_null());
    // Name and data are set by hand to put the game in a slot whose file could not be read. With
    // no save data held, save_game() would refuse to write and nothing would be moved.
    save().save_name = "save1";
    save().data = Value::dict({{"progress", Value::dict()}, {"savetitle", "then"}});
    EXPECT_TRUE(save().save_game());
    EXPECT_TRUE(save().save_game());
    ::testing::internal::GetCapturedStderr();
    auto asides = asides_of(dir_, "save1.dat");
    ASSERT_EQ(asides.size(), 1u) << "the second save writes over the fresh file, not over another copy";
    std::ifstream in(asides[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "not a value");
    EXPECT_TRUE(stored("save1.dat").is_dict());
}

TEST_F(SaveStore, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only folder still takes new files on Windows";
#else
    // Folder permissions do not bind root, so the write below would succeed and the expectation of
    // a failure would be wrong.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
#endif
    write_raw("save1.dat", "not a value");
    ::testing::internal::CaptureStderr();
    start();
    // The file is read while the folder is still writable, so the failure comes from its contents
    // and not from the permissions.
    EXPECT_TRUE(save().__load_database("save1").is_null());
    namespace fs = std::filesystem;
    const Value slot = Value::dict({{"progress", Value::dict()}, {"savetitle", "then"}});
    // The folder turns read-only: the move fails, and so does the write.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // An EXPECT and not an ASSERT, so that the permissions are restored even when this check
    // fails.
    EXPECT_FALSE(save().__save_database("save1", slot));
    fs::permissions(dir_, fs::perms::owner_all);
    // Writable again: the damaged bytes are kept aside before the write.
    EXPECT_TRUE(save().__save_database("save1", slot));
    ::testing::internal::GetCapturedStderr();
    auto asides = asides_of(dir_, "save1.dat");
    ASSERT_EQ(asides.size(), 1u);
    std::ifstream in(asides[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "not a value");
}

// Both files end in .tmp, so the clean-up cannot go by the ending alone: a file that lacks the
// form of an interrupted write belongs to someone else and must stay.
TEST_F(SaveStore, TemporaryFilesOfKilledWritesAreRemovedAtStart) {
    std::ofstream(dir_ / ".save1.dat.4194999-3-77.tmp") << "half a save";
    std::ofstream(dir_ / "notes.tmp") << "not ours";
    start();
    EXPECT_FALSE(std::filesystem::exists(dir_ / ".save1.dat.4194999-3-77.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "notes.tmp"));
}

TEST_F(SaveStore, ASlotWithoutProgressLoadsAsAnEmptySlot) {
    start();
    // The file decodes to a dictionary with a title, so it is neither damaged nor of the wrong
    // kind; only the missing progress makes it unusable as a slot.
    ASSERT_TRUE(AtomicFile::store_value(dir_ / "save2.dat", Value::dict({{"savetitle", "JAN-1-2026-0-0-0"}})));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(save().load_save("save2"));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(save().has_slot_data());
    EXPECT_NE(err.find("save2.dat"), std::string::npos) << err;
}

TEST_F(SaveStore, AFileTheSystemWillNotReadIsLeftAloneToldAndKeptInMemoryNotTreatedAsDamaged) {
    // What a player's files without read permission do (root reads them all).
    store("progress.dat", Value::dict({{"seen", Value::array({"youwin"})}, {"youwin", 3}}));
    store("scenes.dat", Value::dict({{"week1_intro", 9}}));
    const std::string progress_bytes = read_raw("progress.dat");
    const std::string scenes_bytes = read_raw("scenes.dat");
    // The hook is asked about each path and returns an error number to refuse it or 0 to let it
    // open. This gives the same result for root, and on systems where file permissions work
    // differently.
    AtomicFile::set_open_refusal([](const std::filesystem::path& p) {
        std::string name = p.filename().string();
        return name == "progress.dat" || name == "scenes.dat" ? EACCES : 0;
    });
    ::testing::internal::CaptureStderr();
    start();
    // Counting goes on in memory; the files are never written over.
    EXPECT_TRUE(save().scenes.is_dict());
    // False reports that the count did not reach the disk, yet the counter itself has gone up. It
    // starts from 1 because the stored table could not be read.
    EXPECT_FALSE(save().update_scenes("customer1_intro"));
    EXPECT_EQ(save().scenes.get("customer1_intro"), Value(1));
    globals().update_progress("youwin");
    // The second call finds the achievement already in memory, so it adds no further announcement
    // to the queue counted below.
    globals().update_progress("youwin");
    std::string err = ::testing::internal::GetCapturedStderr();
    // No fatal check stands between setting the hook and this line, so it is reached even after a
    // failure and later tests can open their files again.
    AtomicFile::set_open_refusal({});
    EXPECT_EQ(read_raw("progress.dat"), progress_bytes);
    EXPECT_EQ(read_raw("scenes.dat"), scenes_bytes);
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
    // Told on screen once for each file, by name and reason, whatever came after.
    Notification& popup = *globals().NOTIFY;
    ASSERT_TRUE(popup.notifying);
    // (then the achievement, announced again: the record of it could not be read)
    ASSERT_EQ(popup.queue.size(), 2u) << err;
    std::vector<std::pair<std::string, std::string>> told = {
        {popup.panel()->title_label()->text(), popup.panel()->content_label()->text()},
        {popup.queue[0].title.as_string(), popup.queue[0].text}};
    // Collected in a set, because which of the two files is reported first does not matter.
    std::set<std::string> titles{told[0].first, told[1].first};
    EXPECT_EQ(titles, (std::set<std::string>{"Cannot read progress.dat", "Cannot read scenes.dat"}));
    for (const auto& [title, text] : told) {
        EXPECT_NE(text.find(std::strerror(EACCES)), std::string::npos) << text;
        EXPECT_NE(text.find("left as it is"), std::string::npos) << text;
    }
    EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
}

}  // namespace
}  // namespace qm
