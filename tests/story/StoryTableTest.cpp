/*
 * Checks how a story table splits its keys, finds entries and scenes, and is shared between
 * callers that load the same week. The lookup tests parse a short text in memory, with no file
 * involved. The loading tests write small files into a folder of their own and call load_week on
 * it, where a table once loaded is handed out again, but a failed load leaves nothing behind, so
 * the next call reads the file anew.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/Portable.h"
#include "story/StoryFileParser.h"
#include "story/StoryTable.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The keys are chosen to catch loose matching: the two variants of idle_day1 are not neighbours,
// idle_day10 begins with the same letters, and the customer4 key has a space before its separator
// that must survive.
StoryTable sample() {
    StoryFileParser::ParseResult result = StoryFileParser::parse(
        "@name CUSTOMER1 = Rosalinda \"Rosie\" Dimaculangan\n"
        "=== idle_day1||v1\nPLAYER||One.\nPLAYER||Two.\n-> idle_done\n"
        "=== mirror_day1||\nPLAYER||Glass.\n-> object_done\n"
        "=== idle_day1||v2\nPLAYER||Three.\n-> idle_done\n"
        "=== idle_day10||\nPLAYER||Not a variant of idle_day1.\n"
        "=== customer4_info_expenses ||\nCUSTOMER4||Diesel.\n-> customer4_info_expenses_end\n",
        "Story1.txt");
    // Not an ASSERT, because those return without a value and so compile only in functions that
    // return void.
    EXPECT_TRUE(result.ok()) << result.error.to_string();
    return std::move(*result.table);
}

// Copies the keys out in the order given, so a comparison checks the order of the variants as well
// as which ones were found.
std::vector<std::string> keys_of(const std::vector<const StoryEntry*>& entries) {
    std::vector<std::string> keys;
    for (const StoryEntry* entry : entries) {
        keys.push_back(entry->key);
    }
    return keys;
}

// The separator itself belongs to neither part. A key without one is all scene key, so an empty
// variant does not tell "a||" from "a".
TEST(StoryTable, SplitsEntryKeysAtTheFirstSeparator) {
    EXPECT_EQ(StoryTable::scene_key_of("idle_day1||v2"), "idle_day1");
    EXPECT_EQ(StoryTable::variant_of("idle_day1||v2"), "v2");
    EXPECT_EQ(StoryTable::scene_key_of("customer4_info_expenses ||"), "customer4_info_expenses ");
    EXPECT_EQ(StoryTable::variant_of("customer4_info_expenses ||"), "");
    EXPECT_EQ(StoryTable::scene_key_of("no_separator"), "no_separator");
    EXPECT_EQ(StoryTable::variant_of("no_separator"), "");
}

TEST(StoryTable, FindsEntriesAndVariantsByExactKey) {
    StoryTable table = sample();
    EXPECT_EQ(keys_of(table.variants_of("idle_day1")), (std::vector<std::string>{"idle_day1||v1", "idle_day1||v2"}));
    EXPECT_EQ(keys_of(table.variants_of("mirror_day1")), std::vector<std::string>{"mirror_day1||"});
    EXPECT_TRUE(table.variants_of("idle_day").empty());
    EXPECT_TRUE(table.variants_of("customer4_info_expenses").empty());
    EXPECT_EQ(keys_of(table.variants_of("customer4_info_expenses ")),
              std::vector<std::string>{"customer4_info_expenses ||"});
    EXPECT_TRUE(table.has_scene("idle_day10"));
    // has_scene takes the part before the separator, while find further down takes the whole entry
    // key. Neither accepts the other's form.
    EXPECT_FALSE(table.has_scene("idle_day1||v1"));
    ASSERT_NE(table.find("idle_day1||v2"), nullptr);
    EXPECT_EQ(table.find("idle_day1||v2")->content, std::vector<std::string>{"PLAYER||Three."});
    EXPECT_EQ(table.find("idle_day1||v3"), nullptr);
    EXPECT_EQ(table.find("idle_day1"), nullptr);
    // Two lines in the first idle_day1 entry and one in each of the other four. Headers, outcomes
    // and the @name line do not count.
    EXPECT_EQ(table.line_count(), 6u);
    ASSERT_NE(table.full_name_of("CUSTOMER1"), nullptr);
    EXPECT_EQ(*table.full_name_of("CUSTOMER1"), "Rosalinda \"Rosie\" Dimaculangan");
    EXPECT_EQ(table.full_name_of("CUSTOMER2"), nullptr);
}

TEST(StoryTable, KeepsItsIndexWhenCopiedOrMoved) {
    StoryTable original = sample();
    StoryTable copy = original;
    StoryTable moved = std::move(original);
    for (const StoryTable* table : {&copy, &moved}) {
        const StoryEntry* entry = table->find("mirror_day1||");
        ASSERT_NE(entry, nullptr);
        // An entry that is found must lie inside the table's own array. An index that still
        // pointed into the table it was copied from would find the right key but fail here.
        EXPECT_GE(entry, table->entries().data());
        EXPECT_LT(entry, table->entries().data() + table->entries().size());
        EXPECT_EQ(table->variants_of("idle_day1").size(), 2u);
    }
}

class StoryTableLoadWeek : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs apart. Removing the folder first
        // clears what an aborted run with the same id may have left.
        dir_ = fs::temp_directory_path() /
               ("qm-story-table-" + std::to_string(qm::process_id()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the next load. An existing file is replaced.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    fs::path dir_;
};

TEST_F(StoryTableLoadWeek, SharesOneTablePerWeek) {
    write("Story1.txt", "=== a||\nx\n-> a_end\n");
    write("Story2.txt", "=== b||\ny\n-> b_end\n");
    std::string error;
    std::shared_ptr<const StoryTable> first = StoryTable::load_week(dir_, 1, &error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(first->week(), 1);
    EXPECT_NE(first->find("a||"), nullptr);
    // Rewriting the file does not change a table already handed out.
    write("Story1.txt", "=== changed||\nx\n");
    // Comparing addresses proves that the same table is shared. The next line spells the folder
    // differently, through a "sub" that was never created, and must still reach it.
    EXPECT_EQ(StoryTable::load_week(dir_, 1, nullptr).get(), first.get());
    EXPECT_EQ(StoryTable::load_week(dir_ / "sub" / ".." / "", 1, nullptr).get(), first.get());
    std::shared_ptr<const StoryTable> second = StoryTable::load_week(dir_, 2, &error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(second->week(), 2);
    EXPECT_NE(second->find("b||"), nullptr);
}

TEST_F(StoryTableLoadWeek, ReportsAFailureAndReadsTheFileAgainNextTime) {
    write("Story3.txt", "=== a\nx\n");
    std::string error;
    EXPECT_EQ(StoryTable::load_week(dir_, 3, &error).get(), nullptr);
    EXPECT_EQ(error, (dir_ / "Story3.txt").string() +
                         ":1: entry key \"a\" has no \"||\"; write it as \"a||\" (or with a variant, \"a||v1\").");
    // Story4.txt does not exist, and the caller passes no place for the message: the failure must
    // still come back as a plain null.
    EXPECT_EQ(StoryTable::load_week(dir_, 4, nullptr).get(), nullptr);

    write("Story3.txt", "=== a||\nx\n");
    std::shared_ptr<const StoryTable> table = StoryTable::load_week(dir_, 3, &error);
    ASSERT_NE(table, nullptr) << error;
    EXPECT_NE(table->find("a||"), nullptr);
}

}  // namespace
}  // namespace qm
