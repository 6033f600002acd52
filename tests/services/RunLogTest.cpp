/*
 * Runs the warning log through start, warn and stop in a temporary folder and compares the text of
 * the file that results. Each start opens a new heading, and the tests pin down how earlier runs
 * are dropped, first by their number and then by the size of the file. They also cover a folder
 * that cannot hold the log, and a fatal error that goes both to the log and to a message box. The
 * log and the box hook are static state shared by the whole process, so the fixture resets them
 * after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/OS.h"
#include "platform/files/Portable.h"
#include "platform/files/RunLog.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A log that cannot be read gives empty text instead of an error, so a missing file shows up as a
// failed comparison.
std::string log_text(const fs::path& dir) { return AtomicFile::read_all(dir / RunLog::FILE_NAME).value_or(""); }

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class RunLogs : public ::testing::Test {
protected:
    // The hook may capture locals of a test that are gone by now, so it has to be dropped before
    // another test raises a fatal error.
    void TearDown() override {
        RunLog::stop();
        OS::set_message_box_hook({});
        OS::set_headless(false);
    }
    // The user folder's name goes beyond ASCII, as a player's may.
    TempDir tmp;
    // Built from tmp, so it must stay declared after it. The folder is not created here: most
    // tests make it themselves, and one puts a plain file in its place.
    fs::path dir = tmp.path() / path_from_utf8("Zoë ₱");
};

TEST_F(RunLogs, WarningsLandUnderTheirRunsHeadingAndEarlierRunsStay) {
    fs::create_directories(dir);
    ASSERT_TRUE(RunLog::start(dir, "run one"));
    RunLog::warn("data/scenes/x.svg: cannot be read");
    // The first run is not stopped before this, so start must also work while a log is open.
    ASSERT_TRUE(RunLog::start(dir, "run two"));
    RunLog::warn("the second run's warning, with ₱");
    RunLog::stop();
    RunLog::warn("after the log stopped: standard error only");
    EXPECT_EQ(log_text(dir),
              "=== run one\ndata/scenes/x.svg: cannot be read\n=== run two\nthe second run's warning, with ₱\n");
}

TEST_F(RunLogs, OnlyTheNewestRunsAreKept) {
    fs::create_directories(dir);
    for (int run = 1; run <= 14; ++run) {
        ASSERT_TRUE(RunLog::start(dir, "run " + std::to_string(run)));
        RunLog::warn("warning of run " + std::to_string(run));
    }
    std::string text = log_text(dir);
    EXPECT_EQ(count(text, "=== run "), static_cast<std::size_t>(RunLog::RUNS_KEPT));
    EXPECT_EQ(text.find("=== run 4\n"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with run 5. Of 14 runs the newest 10 stay, 5 to 14.
    EXPECT_EQ(text.rfind("=== run 5\n", 0), 0u) << text;
    EXPECT_NE(text.find("warning of run 14\n"), std::string::npos);
}

TEST_F(RunLogs, TheFileStaysUnderItsCapHoweverMuchARunWarns) {
    fs::create_directories(dir);
    const std::uint64_t cap = 4096;
    const std::string line(100, 'w');
    for (int run = 1; run <= 5; ++run) {
        ASSERT_TRUE(RunLog::start(dir, "run " + std::to_string(run), cap));
        // These are 200 lines of 100 characters, 20,000 bytes against a cap of 4,096, so each run
        // reaches the cap by itself.
        for (int i = 0; i < 200; ++i) RunLog::warn(line);
        EXPECT_LE(fs::file_size(dir / RunLog::FILE_NAME), cap) << "run " << run;
    }
    std::string text = log_text(dir);
    // This run's part, cut short with a note, and the newest earlier run.
    EXPECT_EQ(count(text, "the later warnings of this run are left out"), 2u) << text;
    EXPECT_NE(text.find("=== run 4\n"), std::string::npos);
    EXPECT_NE(text.find("=== run 5\n"), std::string::npos);
    // An old run larger than the whole cap goes too.
    RunLog::stop();
    // The x's alone take 12,288 bytes, so this run cannot be kept under the cap even with nothing
    // beside it.
    ASSERT_TRUE(AtomicFile::write_atomic(dir / RunLog::FILE_NAME, "=== huge\n" + std::string(3 * cap, 'x') + "\n"));
    ASSERT_TRUE(RunLog::start(dir, "after the huge one", cap));
    EXPECT_EQ(log_text(dir), "=== after the huge one\n");
}

TEST_F(RunLogs, AFolderThatCannotHoldTheLogLeavesItOff) {
    // A file where the folder should be.
    ASSERT_TRUE(AtomicFile::write_atomic(dir, "not a folder"));
    EXPECT_FALSE(RunLog::start(dir, "run"));
    EXPECT_TRUE(RunLog::file().empty());
    RunLog::warn("goes to standard error only");
    EXPECT_FALSE(RunLog::start({}, "run"));
}

TEST_F(RunLogs, TheFatalErrorIsLoggedAndShownInTheBox) {
    fs::create_directories(dir);
    ASSERT_TRUE(RunLog::start(dir, "run"));
    std::vector<std::pair<std::string, std::string>> boxes;
    // The hook takes the place of the real box and records its title and text, so the test never
    // waits for a click.
    OS::set_message_box_hook([&](const std::string& title, const std::string& text) { boxes.emplace_back(title, text); });
    OS::fatal_error("data/story/Story1.txt: the week-1 table holds no entry");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Quillmoor");
    EXPECT_NE(boxes[0].second.find("data/story/Story1.txt: the week-1 table holds no entry"), std::string::npos);
    // The box tells where the log is, which holds the same message.
    EXPECT_NE(boxes[0].second.find(path_to_utf8(dir / RunLog::FILE_NAME)), std::string::npos) << boxes[0].second;
    EXPECT_NE(log_text(dir).find("data/story/Story1.txt: the week-1 table holds no entry\n"), std::string::npos);
    // A message of many lines is cut to a screenful in the box, whole in the log.
    std::string many;
    for (int i = 1; i <= 40; ++i) many += "error " + std::to_string(i) + "\n";
    OS::fatal_error(many);
    ASSERT_EQ(boxes.size(), 2u);
    // The box shows the first 8 of the 40 lines and counts the others: 40 - 8 = 32.
    EXPECT_NE(boxes[1].second.find("error 8\n... and 32 more lines."), std::string::npos) << boxes[1].second;
    EXPECT_EQ(boxes[1].second.find("error 9\n"), std::string::npos);
    EXPECT_NE(log_text(dir).find("error 40\n"), std::string::npos);
}

}  // namespace
}  // namespace qm
