/*
 * Runs the two story commands against a temporary folder and compares their return codes and the
 * text they write. Each test starts from the shipped week 1 with its name plates and two one-entry
 * tables for weeks 2 and 3, then overwrites or removes files to cause the problem it is about.
 * Reports and errors go to separate string streams, which keep growing over several calls within a
 * test unless it clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "story/StoryFileParser.h"
#include "engine/StoryTools.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class StoryToolsCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: two builds' suites may run on one machine at once.
        ASSERT_TRUE(temp_.ok());
        // The check above is fatal, and GoogleTest skips the test body after a fatal failure in
        // SetUp, so no test works with an unset folder.
        dir_ = temp_.path();
        // Week 1 must hold what the game starts by name: the shipped table.
        std::ifstream shipped(std::string(QM_SOURCE_DIR) + "/data/story/Story1.txt", std::ios::binary);
        // Copies the whole file through its buffer. Both ends are binary, so the bytes and line
        // endings stay as shipped.
        std::stringstream text;
        text << shipped.rdbuf();
        week1_ = text.str();
        write("Story1.txt", week1_);
        // The plates of its speakers come with it.
        std::ifstream plates(std::string(QM_SOURCE_DIR) + "/data/story/NamePlates.txt", std::ios::binary);
        std::stringstream plates_text;
        plates_text << plates.rdbuf();
        write("NamePlates.txt", plates_text.str());
        write("Story2.txt", "=== idle_day1||v1\nPLAYER||Rain.\n-> idle_done\n");
        write("Story3.txt", "=== idle_day1||v1\nPLAYER||Rain.\n-> idle_done\n");
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // "Story1: 331 entries, 1781 lines, " as the check counts the shipped table.
    std::string week1_counts() const {
        // Counting with the parser keeps the expected text right when the writers edit the shipped
        // story. The result is only the start of the report line, and the caller adds "ok".
        auto result = StoryFileParser::parse(week1_, "Story1.txt", 1);
        return "Story1: " + std::to_string(result.table->entries().size()) + " entries, " +
               std::to_string(result.table->line_count()) + " lines, ";
    }
    int week1_lines() const { return static_cast<int>(std::count(week1_.begin(), week1_.end(), '\n')); }

    testing::TempDir temp_;
    fs::path dir_;
    std::string week1_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(StoryToolsCommands, CheckStoryCountsEachSoundTable) {
    EXPECT_EQ(check_story_command(dir_, out_, err_), 0);
    EXPECT_EQ(out_.str(),
              week1_counts() + "ok\n"
              "Story2: 1 entry, 1 line, ok\n"
              "Story3: 1 entry, 1 line, ok\n");
    EXPECT_EQ(err_.str(), "");
}

TEST_F(StoryToolsCommands, CheckStoryReportsEveryProblemAndFails) {
    // Both added entries are well formed, so the table loads and is counted. Only the scenes they
    // lead to are missing.
    write("Story1.txt", week1_ + "=== a||\nPLAYER||One.\n-> gone\n=== b||\nPLAYER||Two.\n?1 Go -> lost\n");
    write("Story2.txt", "=== idle_day1\nPLAYER||Rain.\n");
    fs::remove(dir_ / "Story3.txt");
    // The return code says that something failed, not how often: four errors still give 1.
    EXPECT_EQ(check_story_command(dir_, out_, err_), 1);
    EXPECT_EQ(out_.str(),
              [&] {
                  auto result = StoryFileParser::parse(week1_, "Story1.txt", 1);
                  // Each added entry brings one spoken line. The outcome and the choice are not
                  // counted as lines.
                  return "Story1: " + std::to_string(result.table->entries().size() + 2) + " entries, " +
                         std::to_string(result.table->line_count() + 2) + " lines, 2 errors\n";
              }() +
              "Story2: not loaded, 1 error\n"
              "Story3: not loaded, 1 error\n");
    // Problems come out in week order, and a broken week does not stop the later ones. A bad
    // outcome or choice is reported at its entry's header: "=== a||" is the first added line and
    // "=== b||" the fourth, though "-> gone" stands on the third and "?1 Go -> lost" on the sixth.
    EXPECT_EQ(err_.str(),
              path("Story1.txt") + ":" + std::to_string(week1_lines() + 1) + ": the outcome of entry \"a||\" names the scene \"gone\", which has no entry; "
              "add an entry \"=== gone||\" or correct the outcome.\n" +
              path("Story1.txt") + ":" + std::to_string(week1_lines() + 4) + ": choice ?1 of entry \"b||\" names the scene \"lost\", which has no entry; "
              "add an entry \"=== lost||\" or correct the outcome.\n" +
              path("Story2.txt") + ":1: entry key \"idle_day1\" has no \"||\"; write it as \"idle_day1||\" "
              "(or with a variant, \"idle_day1||v1\").\n" +
              path("Story3.txt") + ": cannot open the story file; check that it exists and can be read.\n");
}

// The other tests write no MainIntro.txt and get no report line for it, so the prologue is checked
// when the file is there and its absence is no error. An outcome such as main_intro2_INTRO_DONE
// ends the prologue and needs no entry of that name.
TEST_F(StoryToolsCommands, CheckStoryChecksThePrologueTableToo) {
    write("MainIntro.txt", "=== main_intro1||\nOne.\n-> main_intro2\n=== main_intro2||\nTwo.\n-> main_intro2_INTRO_DONE\n");
    EXPECT_EQ(check_story_command(dir_, out_, err_), 0);
    EXPECT_EQ(out_.str(), week1_counts() + "ok\n"
                          "Story2: 1 entry, 1 line, ok\n"
                          "Story3: 1 entry, 1 line, ok\n"
                          "MainIntro: 2 entries, 2 lines, ok\n");

    write("MainIntro.txt", "=== main_intro1||\nOne.\n-> main_intro9\n");
    out_.str("");
    EXPECT_EQ(check_story_command(dir_, out_, err_), 1);
    EXPECT_NE(out_.str().find("MainIntro: 1 entry, 1 line, 1 error\n"), std::string::npos) << out_.str();
    EXPECT_NE(err_.str().find("names the scene \"main_intro9\""), std::string::npos) << err_.str();

    // A table that would stall the prologue fails like a week's.
    write("MainIntro.txt", "=== intro1||\nOne.\n-> intro1_INTRO_DONE\n");
    out_.str("");
    // Cleared as well this time, because the error of the previous call is still in the stream.
    err_.str("");
    EXPECT_EQ(check_story_command(dir_, out_, err_), 1);
    EXPECT_NE(out_.str().find("MainIntro: 1 entry, 1 line, 1 error\n"), std::string::npos) << out_.str();
    EXPECT_NE(err_.str().find("no scene \"main_intro1\", where it starts"), std::string::npos) << err_.str();
}

// Compares the complete output, so spacing, key order and the final line end are all fixed. The
// entry key keeps its variant, and the outcome loses its arrow.
TEST_F(StoryToolsCommands, ExportStoryWritesTheWeeksJson) {
    EXPECT_EQ(export_story_command(dir_, 2, out_, err_), 0);
    EXPECT_EQ(out_.str(),
              "{\n  \"story\": {\n    \"sofia\": [\n      {\n        \"key\": \"idle_day1||v1\",\n"
              "        \"content\": [\n          \"PLAYER||Rain.\"\n        ],\n"
              "        \"outcome\": \"idle_done\"\n      }\n    ]\n  }\n}\n");
    EXPECT_EQ(err_.str(), "");
}

// Neither failure may leave a piece of JSON in the output. The two messages pile up in the order
// of the calls: first week 4, which has no file, then week 1, whose shipped table is replaced by a
// header with nothing under it.
TEST_F(StoryToolsCommands, ExportStoryFailsOnAMissingOrBrokenTable) {
    EXPECT_EQ(export_story_command(dir_, 4, out_, err_), 1);
    write("Story1.txt", "=== a||\n");
    EXPECT_EQ(export_story_command(dir_, 1, out_, err_), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(err_.str(), path("Story4.txt") + ": cannot open the story file; check that it exists and can be read.\n" +
                              path("Story1.txt") + ":1: entry \"a||\" has no line; write at least one line of the "
                              "scene under it.\n");
}

}  // namespace
}  // namespace qm
