/*
 * Checks the services that live under the tree's root: how they are created, the game's starting
 * values, the progress counters and special endings, the settings file, and notifications. A test
 * that needs an existing file writes it before start(), because the settings are read when the
 * services are created. After that, values in memory and in the file are separate:
 * update_settings() writes them and load_settings() reads them back. Tests change one side on
 * purpose to see which one a call used. Progress counters live in the save's data and count only
 * while a slot is in use.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/Links.h"
#include "story/Roster.h"
#include "story/StoryTable.h"
#include "services/Achievements.h"
#include "services/Notification.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/draw/CanvasItem.h"
#include "platform/input/InputMap.h"
#include "platform/controls/Label.h"
#include "platform/files/Resources.h"

namespace qm {
namespace {

using GlobalState = testing::ServicesTest;

// The Access page's entries as a first run writes them: every aid off.
Value with_default_access(Value settings) {
    // These must agree with the defaults of Globals::Access. A new aid has to be added here too,
    // or the comparisons of the whole settings file fail.
    settings.set("self_voicing", false);
    settings.set("reading_font", false);
    settings.set("line_spacing", 100);
    settings.set("reduce_motion", false);
    settings.set("captions", false);
    settings.set("auto_wait", 1.0);
    settings.set("box_opacity", 100);
    return settings;
}

TEST_F(GlobalState, ServicesSitUnderTheRootInOrder) {
    start();
    // The count and the four positions fix both the set of services and their order, so adding or
    // moving one means changing this test.
    ASSERT_EQ(tree().root()->child_count(), 4u);
    EXPECT_EQ(tree().root()->child(0), &save());
    EXPECT_EQ(tree().root()->child(1), &globals());
    EXPECT_EQ(tree().root()->child(2), Sound::get());
    EXPECT_EQ(tree().root()->child(3), Links::get());
    EXPECT_EQ(tree().root()->get_node("/root/Globals/CL/Anim"), static_cast<Node*>(globals().ANIM));
    EXPECT_NE(dynamic_cast<CanvasLayer*>(tree().root()->get_node("/root/Globals/CL")), nullptr);
    create_services(tree());  // a second call makes no second set
    EXPECT_EQ(tree().root()->child_count(), 4u);
    // Destroying the tree must also clear each service's get() pointer, or the next test would
    // find a dangling one. It comes last because save() and globals() have nothing to refer to
    // afterwards.
    tree_.reset();
    EXPECT_EQ(Save::get(), nullptr);
    EXPECT_EQ(Globals::get(), nullptr);
    EXPECT_EQ(Sound::get(), nullptr);
    EXPECT_EQ(Links::get(), nullptr);
}

TEST_F(GlobalState, StartsWithTheGamesValuesAndTheClientsFullNames) {
    start();
    Globals& g = globals();
    // These are the values of a new game, so a change of balance or version has to be made here as
    // well.
    EXPECT_EQ(g.version, "v0.2.50d");
    EXPECT_EQ(g.budget, 245800);
    EXPECT_EQ(g.loans, 1923529);
    EXPECT_EQ(g.currency, "₱");
    EXPECT_EQ(g.week, 1);
    EXPECT_EQ(g.active_monster, "monster1");
    EXPECT_TRUE(g.temp_scene.is_null());
    EXPECT_TRUE(g.next_scene.is_null());
    // The game's two rows, and the writer's plates of the secondary speakers.
    EXPECT_EQ(g.names.get("PLAYER"), Value("YOU"));
    EXPECT_EQ(g.names.get("GRANDMOTHER"), Value("GRANDMOTHER"));
    EXPECT_EQ(g.names.get("WIFE1"), Value("NENA"));
    EXPECT_EQ(g.captions.get("dont_say"), Value("Don't Say"));

    std::string error;
    auto roster = Roster::for_week(1, &error);
    ASSERT_TRUE(roster) << error;
    std::vector<Value> tags;
    // The tags are compared as a list, so both the set of clients and the order of the
    // dictionary's keys are fixed.
    for (const Value& key : g.true_names.keys()) tags.push_back(key);
    EXPECT_EQ(tags, (std::vector<Value>{"CUSTOMER1", "CUSTOMER2", "CUSTOMER3", "CUSTOMER4", "CUSTOMER5", "MONSTER1",
                                        "MONSTER2", "MONSTER3", "MONSTER4"}));
    // The names are taken from the roster instead of being spelled out, so renaming a client there
    // does not break the test. The ASSERT protects the dereference that follows.
    for (const char* tag : {"CUSTOMER1", "CUSTOMER5", "MONSTER3"}) {
        ASSERT_NE(roster->find_by_tag(tag), nullptr) << tag;
        EXPECT_EQ(g.true_names.get(tag), Value(roster->find_by_tag(tag)->name)) << tag;
    }
    // This one is compared with a fixed text and not with the roster.
    EXPECT_EQ(g.true_names.get("MONSTER4"), Value("CLIENT"));
}

TEST_F(GlobalState, PathLabelShowsTheAbsoluteResourceFolder) {
    start();
    ASSERT_NE(globals().LABEL, nullptr);
    std::filesystem::path shown = globals().LABEL->text();
    EXPECT_TRUE(shown.is_absolute());
    // Compares the folders themselves and not their spelling, so two different paths to the same
    // place are accepted.
    EXPECT_TRUE(std::filesystem::equivalent(shown, Resources::dir()));
    EXPECT_FALSE(globals().LABEL->visible());
}

TEST(GlobalsNumberFormat, PutsACommaBeforeEveryGroupOfThreeDigits) {
    struct Case {
        std::int64_t n;
        const char* want;
    };
    // The cases sit on both sides of each new comma: 999 has none and 1000 gets the first. For
    // -999 the sign must not count as a digit, or a comma would follow it. INT64_MIN has no
    // positive counterpart in 64 bits, so a plain negation would overflow.
    for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{100, "100"}, Case{999, "999"}, Case{1000, "1,000"},
                          Case{12000, "12,000"}, Case{18000, "18,000"}, Case{50000, "50,000"},
                          Case{245800, "245,800"}, Case{999999, "999,999"}, Case{1923529, "1,923,529"},
                          Case{-1234, "-1,234"}, Case{-999, "-999"},
                          Case{INT64_MIN, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(Globals::number_format(c.n), c.want) << c.n;
}

TEST_F(GlobalState, ProgressCountersNeedASlotInUse) {
    start();
    // No slot is in use yet, so the call must leave the save's data an empty dictionary.
    globals().save_progress(1, "customer3", "customer3_intro");
    EXPECT_EQ(save().data, Value::dict());
    EXPECT_FALSE(globals().has_progress(1, "customer3", "customer3_intro"));

    save().new_save();
    globals().save_progress(1, "customer3", "customer3_intro");
    // Repeated on purpose: the counter goes from 1 to 2 instead of being overwritten or stored
    // twice.
    globals().save_progress(1, "customer3", "customer3_intro");
    globals().save_progress(2, "monster1", "monster1_intro");
    Value progress = save().data.get("progress");
    // The counters are nested as week, then client, then key. The two weeks have separate
    // branches, so the call for week 2 leaves week 1 alone.
    EXPECT_EQ(progress, Value::dict({{1, Value::dict({{"customer3", Value::dict({{"customer3_intro", 2}})}})},
                                     {2, Value::dict({{"monster1", Value::dict({{"monster1_intro", 1}})}})}}));
    EXPECT_FALSE(progress.has("1"));  // week numbers are whole-number keys
    EXPECT_TRUE(globals().has_progress(1, "customer3", "customer3_intro"));
    // The same client and key under another week, and then the other client under week 1: all
    // three parts must match for progress to be found.
    EXPECT_FALSE(globals().has_progress(2, "customer3", "customer3_intro"));
    EXPECT_FALSE(globals().has_progress(1, "monster1", "monster1_intro"));

    // A count of 0 is no progress.
    progress.get(1).get("customer3").set("customer3_final", 0);
    EXPECT_FALSE(globals().has_progress(1, "customer3", "customer3_final"));
}

TEST_F(GlobalState, AProgressCounterAtTheTopOfItsRangeStaysThere) {
    start();
    save().new_save();
    globals().save_progress(1, "customer3", "customer3_intro");
    // Keeps hold of the client's dictionary inside the save. The test relies on this being the
    // same dictionary that save_progress updates.
    Value client = save().data.get("progress").get(1).get("customer3");
    // One more count would overflow the signed 64-bit range, so the counter has to stay at its
    // maximum, where it still reads as progress.
    client.set("customer3_intro", INT64_MAX);
    globals().save_progress(1, "customer3", "customer3_intro");
    EXPECT_EQ(client.get("customer3_intro"), Value(INT64_MAX));
    EXPECT_TRUE(globals().has_progress(1, "customer3", "customer3_intro"));
}

TEST_F(GlobalState, SpecialEndingsNeedEveryPrerequisiteForTheClientAtTheDeskThisWeek) {
    // One counter stored before the case runs: the week and client it is filed under, and its key.
    struct Counter {
        int week;
        const char* client;
        const char* key;
    };
    // The outcome asked for, the counters present at that time, and the outcome expected back.
    // When no special ending applies, the outcome comes back unchanged.
    struct Case {
        const char* outcome;
        std::vector<Counter> counters;
        const char* want;
    };
    // All cases run with customer3 at the desk in week 1. One counter is enough to turn
    // customer3_final into its special ending, but the same key filed under monster1 or under week
    // 2 does not count. customer3_end_s1_5 needs two counters, so either one alone changes
    // nothing, nor does a pair with one filed under customer2. The last two rows show that an
    // outcome without a rule, and one that is already a special ending, are returned as given.
    const std::vector<Case> cases = {
        {"customer3_final", {{1, "customer3", "customer3_collateral_yourself"}}, "%%_customer3_end_s1_1"},
        {"customer3_final", {}, "customer3_final"},
        {"customer3_final", {{1, "monster1", "customer3_collateral_yourself"}}, "customer3_final"},
        {"customer3_final", {{2, "customer3", "customer3_collateral_yourself"}}, "customer3_final"},
        {"customer3_end_s1_5",
         {{1, "customer3", "customer3_amount3_2b"}, {1, "customer3", "customer3_collateral_yourself"}},
         "customer3_end_s2_1"},
        {"customer3_end_s1_5", {{1, "customer3", "customer3_amount3_2b"}}, "customer3_end_s1_5"},
        {"customer3_end_s1_5", {{1, "customer3", "customer3_collateral_yourself"}}, "customer3_end_s1_5"},
        {"customer3_end_s1_5",
         {{1, "customer3", "customer3_amount3_2b"}, {1, "customer2", "customer3_collateral_yourself"}},
         "customer3_end_s1_5"},
        {"customer1_intro", {{1, "customer3", "customer3_collateral_yourself"}}, "customer1_intro"},
        {"%%_customer3_end_s1_1", {{1, "customer3", "customer3_collateral_yourself"}}, "%%_customer3_end_s1_1"},
    };
    start();
    // Both values select which counters are looked at, so they are set once here and the cases
    // vary only the counters.
    globals().active_monster = "customer3";
    globals().week = 1;
    for (const Case& c : cases) {
        // A new save for each case drops the previous case's counters, which could otherwise
        // complete a later case's prerequisites.
        save().new_save("save2");
        save().save_name = "save2";
        for (const Counter& k : c.counters) globals().save_progress(k.week, k.client, k.key);
        // Removing the file means that the one read back below must have been written by
        // get_special_endings itself.
        std::filesystem::remove(file("save2.dat"));

        std::string what = std::string(c.outcome) + " with " + std::to_string(c.counters.size()) + " counters";
        EXPECT_EQ(globals().get_special_endings(c.outcome), c.want) << what;
        // The slot in use is written whatever the outcome.
        EXPECT_EQ(stored("save2.dat"), save().data) << what;
    }
}

TEST_F(GlobalState, FirstRunWritesTheSettingsItStartsWith) {
    start();
    // The volumes start as an empty dictionary: none has been set yet, and the first run does not
    // fill them in.
    Value want = Value::dict({{"text_speed", 0.05},
                              {"full_screen", false},
                              {"audio_data", Value::dict()},
                              {"text_size", 100},
                              {"solid_boxes", false}});
    want = with_default_access(want);
    EXPECT_EQ(stored("config.dat"), want);
    // get_setting() must give the same entries as the file, so what is reported and what is stored
    // cannot drift apart.
    EXPECT_EQ(globals().get_setting(), want);
    EXPECT_DOUBLE_EQ(globals().text_speed, 0.05);
    EXPECT_FALSE(globals().full_screen);
}

TEST_F(GlobalState, DefaultsThenApplyStoreFullVolumesAsReals) {
    start();
    // Moves a value away from its default, so the 0.05 written below shows that the defaults were
    // restored.
    globals().text_speed = 0.2;
    globals().default_settings();
    // The file still holds the empty volumes from the first run; the full ones exist only in
    // memory until update_settings().
    EXPECT_EQ(stored("config.dat").get("audio_data"), Value::dict());  // defaults write nothing
    globals().update_settings();
    Value written = stored("config.dat");
    EXPECT_EQ(written, with_default_access(Value::dict(
                           {{"text_speed", 0.05},
                            {"full_screen", false},
                            {"audio_data", Value::dict({{"Master", 1.0}, {"background", 1.0}, {"effects", 1.0}})},
                            {"text_size", 100},
                            {"solid_boxes", false}})));
    // The type is checked as well as the value, since the volumes are to be stored as reals and
    // not as whole numbers.
    EXPECT_TRUE(written.get("audio_data").get("Master").is_real());
}

TEST_F(GlobalState, StoredSettingsAreReadAndMissingVolumesLeaveTheOldOnes) {
    // Gives only one volume, to show that loading takes the dictionary as stored and does not add
    // the others.
    store("config.dat", Value::dict({{"text_speed", 0.1}, {"full_screen", false},
                                     {"audio_data", Value::dict({{"Master", 0.5}})}}));
    start();
    EXPECT_DOUBLE_EQ(globals().text_speed, 0.1);
    EXPECT_EQ(globals().audio_data, Value::dict({{"Master", 0.5}}));

    // This file has no volumes at all, so the speed changes to 0.3 while the earlier Master volume
    // of 0.5 stays.
    store("config.dat", Value::dict({{"text_speed", 0.3}, {"full_screen", false}}));
    globals().load_settings();
    EXPECT_DOUBLE_EQ(globals().text_speed, 0.3);
    EXPECT_EQ(globals().audio_data, Value::dict({{"Master", 0.5}}));
}

TEST_F(GlobalState, ReadingSettingsPersistAndOldFilesLoadWithoutThem) {
    // A settings file from before the reading settings: everything else is read.
    store("config.dat", Value::dict({{"text_speed", 0.1}, {"full_screen", false}, {"audio_data", Value::dict()}}));
    start();
    EXPECT_DOUBLE_EQ(globals().text_speed, 0.1);
    EXPECT_EQ(globals().text_size, 100);
    EXPECT_FALSE(globals().solid_boxes);

    globals().text_size = 150;
    globals().solid_boxes = true;
    globals().update_settings();
    // Resets the fields in memory after writing, so the 150 and true seen after loading can only
    // have come from the file.
    globals().text_size = 100;
    globals().solid_boxes = false;
    globals().load_settings();
    EXPECT_EQ(globals().text_size, 150);
    EXPECT_TRUE(globals().solid_boxes);

    // A size the panel cannot set reads as the normal one.
    for (Value odd : {Value(130), Value(0), Value("big")}) {
        // Starts from 125, which is neither the normal size nor one of the stored values, so the
        // outcomes can be told apart. The numbers 130 and 0 read as 100, while the text "big" is
        // ignored and leaves 125.
        globals().text_size = 125;
        store("config.dat", Value::dict({{"text_size", odd}}));
        globals().load_settings();
        EXPECT_EQ(globals().text_size, odd.is_number() ? 100 : 125) << odd.to_text();
    }
}

TEST_F(GlobalState, AccessSettingsPersistAndOddEntriesKeepTheSetting) {
    // A file from before the Access page loads as it always did.
    store("config.dat", Value::dict({{"text_speed", 0.1}, {"full_screen", false}, {"audio_data", Value::dict()},
                                     {"text_size", 125}, {"solid_boxes", true}}));
    start();
    EXPECT_EQ(globals().text_size, 125);
    EXPECT_TRUE(globals().solid_boxes);
    // None of the aids is in the old file, so they must all have their defaults.
    EXPECT_EQ(globals().access, Globals::Access{});

    Globals::Access set;
    // The values differ from the defaults in every aid, so one that is not written or not read
    // back makes the comparison fail.
    set.self_voicing = set.reading_font = set.reduce_motion = set.captions = true;
    set.line_spacing = 150;
    set.auto_wait = 2.5;
    set.box_opacity = 45;
    globals().access = set;
    globals().update_settings();
    // Clears the aids in memory before loading, so the equality below has to come from the file.
    globals().access = Globals::Access{};
    globals().load_settings();
    EXPECT_EQ(globals().access, set);
    Value written = stored("config.dat");
    EXPECT_EQ(written.get("line_spacing"), Value(150));
    EXPECT_EQ(written.get("auto_wait"), Value(2.5));

    // Entries a hand or a damaged file changed: what the panel cannot set is
    // brought into range or leaves the setting as it was.
    struct Case {
        const char* key;
        Value stored;
        Globals::Access want;
    };
    // Builds an expected result from the defaults with a single change, so each row names only
    // what should differ.
    auto with = [](auto change) {
        Globals::Access a;
        change(a);
        return a;
    };
    // A line spacing of 130 or a text is refused and leaves 100, while 125 is accepted. The wait
    // is brought into range instead: 9.0 becomes the maximum, and 0 the minimum. Opacity 5 rises
    // to its minimum and 250 ends at 100. The number 1 does not count as true for a switch.
    const Case cases[] = {
        {"line_spacing", Value(130), Globals::Access{}},
        {"line_spacing", Value("wide"), Globals::Access{}},
        {"line_spacing", Value(125), with([](Globals::Access& a) { a.line_spacing = 125; })},
        {"auto_wait", Value(9.0), with([](Globals::Access& a) { a.auto_wait = Globals::AUTO_WAIT_MAX; })},
        {"auto_wait", Value(0), with([](Globals::Access& a) { a.auto_wait = Globals::AUTO_WAIT_MIN; })},
        {"box_opacity", Value(5), with([](Globals::Access& a) { a.box_opacity = Globals::BOX_OPACITY_MIN; })},
        {"box_opacity", Value(250), Globals::Access{}},
        {"self_voicing", Value(1), Globals::Access{}},
        {"captions", Value(true), with([](Globals::Access& a) { a.captions = true; })},
    };
    for (const Case& c : cases) {
        // Back to the defaults before each case, so nothing read in the previous one carries over
        // into the comparison.
        globals().access = Globals::Access{};
        store("config.dat", Value::dict({{c.key, c.stored}}));
        globals().load_settings();
        EXPECT_EQ(globals().access, c.want) << c.key << " = " << c.stored.to_text();
    }

    // Default puts every aid off again.
    globals().access = set;
    globals().default_settings();
    EXPECT_EQ(globals().access, Globals::Access{});
}

TEST_F(GlobalState, UnreadableSettingsAreReplacedByTheCurrentOnes) {
    // Has to be written before start(), since that is when the settings are first read. The result
    // is then the same file that a first run writes.
    write_raw("config.dat", "garbage");
    start();
    EXPECT_EQ(stored("config.dat"), with_default_access(Value::dict({{"text_speed", 0.05},
                                                                     {"full_screen", false},
                                                                     {"audio_data", Value::dict()},
                                                                     {"text_size", 100},
                                                                     {"solid_boxes", false}})));
}

// Puts the usual children back whatever the test does.
struct FactoryGuard {
    // The factory is shared by all tests in the process. Resetting it in a destructor also covers
    // a test that leaves early through a failed ASSERT.
    ~FactoryGuard() { Globals::set_child_factory(nullptr); }
};

TEST_F(GlobalState, NotifyAndUpdateProgressReachThePopupAndTheStore) {
    start();
    ASSERT_EQ(globals().NOTIFY, tree().root()->get_node("/root/Globals/CL/Notification"));
    ASSERT_EQ(globals().ACHIEVEMENTS, tree().root()->get_node("/root/Globals/Achievements"));
    // Starting already writes the progress file with an empty list of seen entries, before
    // anything has been achieved.
    EXPECT_EQ(stored("progress.dat"), Value::dict({{"seen", Value::array()}}));

    globals().update_progress("youwin");
    // The first update does two things in the file: it lists the name under "seen" and sets its
    // own counter to 1.
    EXPECT_EQ(stored("progress.dat"), Value::dict({{"seen", Value::array({"youwin"})}, {"youwin", 1}}));
    EXPECT_TRUE(globals().NOTIFY->notifying);
    // The popup for the achievement is still up, so this message has to wait in the queue, where
    // its fields can be inspected.
    globals().notify("second");
    ASSERT_EQ(globals().NOTIFY->queue.size(), 1u);
    const Notification::Pending& waiting = globals().NOTIFY->queue.front();
    EXPECT_EQ(waiting.text, "second");
    // Only the text was given, so the title stays null while animation and icon take their
    // defaults.
    EXPECT_TRUE(waiting.title.is_null());
    EXPECT_EQ(waiting.animation, Notification::DEFAULT_ANIM);
    EXPECT_EQ(waiting.icon, Notification::DEFAULT_ICON);
}

TEST_F(GlobalState, NotificationsAndAchievementsAreQuietWithoutTheirChildren) {
    FactoryGuard guard;
    // Must be set before start(), which creates the children. This factory adds none, so both
    // pointers stay null and the calls below have to cope with that.
    Globals::set_child_factory([](Globals&) {});
    start();
    ASSERT_EQ(globals().NOTIFY, nullptr);
    ASSERT_EQ(globals().ACHIEVEMENTS, nullptr);
    globals().notify("text");
    globals().notify("text", "title", "top-right-slide", "assets/sample_notify.png");
    globals().update_progress("youwin");
    // The progress file is written on behalf of the achievements child, so without it even an
    // update leaves no file.
    EXPECT_FALSE(has_file("progress.dat"));
}

TEST_F(GlobalState, TheChildFactoryRunsOnceCLExists) {
    FactoryGuard guard;
    std::vector<std::string> seen;
    Globals::set_child_factory([&](Globals& g) {
        // Records one entry per run, so the comparison below covers both the number of runs and
        // the state found; running before CL and ANIM exist would read "too early".
        seen.push_back(g.CL && g.ANIM ? "with CL/Anim" : "too early");
        g.CL->add<Node>("Notification");
    });
    start();
    EXPECT_EQ(seen, std::vector<std::string>{"with CL/Anim"});
    EXPECT_NE(tree().root()->get_node("/root/Globals/CL/Notification"), nullptr);
    // A custom factory replaces the usual children instead of adding to them, and this one adds
    // only the notification node.
    EXPECT_EQ(tree().root()->get_node("/root/Globals/Achievements"), nullptr);
}

TEST_F(GlobalState, ScreenshotWithoutAWindowDoesNothing) {
    start();
    // Takes the key from the input map instead of naming it, so the test keeps working when the
    // binding changes.
    auto bindings = InputMap::instance().bindings_for("screenshot");
    ASSERT_FALSE(bindings.empty());
    ASSERT_EQ(bindings[0].kind, InputMap::Binding::Kind::Key);
    InputEvent press = InputEvent::key_event(bindings[0].key, true, bindings[0].mods);
    // Confirms that the built event really triggers the action; otherwise the check that it was
    // handled would say nothing about screenshots.
    ASSERT_TRUE(InputMap::instance().is_action_pressed(press, "screenshot"));
    tree().dispatch_input(press);
    // The key press is used up even though there is no window to take a picture of.
    EXPECT_TRUE(press.handled);
    globals().screenshot();
    EXPECT_TRUE(globals().last_screenshot().empty());
    // Looks through the test's folder as well, because an empty last_screenshot() alone would not
    // rule out a file having been written.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
}

}  // namespace
}  // namespace qm
