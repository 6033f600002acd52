/*
 * Runs the storing and loading of value files against a real folder on disk and pins down what
 * happens when something goes wrong. Each test gets its own folder from the fixture, plants files
 * there by hand or through the store call, then checks results, error texts and what the folder
 * holds. The damaged flag tells a file that is there but unusable from one that is missing. Later
 * tests cover the work around a store: copies moved aside, stale temporary files and the order of
 * the disk steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/Portable.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/ValueCodec.h"

using qm::Value;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs that run side by side apart, and the test's name
        // separates the tests within one. An id can come round again, so leftovers under the same
        // name are cleared first.
        dir_ = fs::temp_directory_path() /
               ("qm-values-" + std::to_string(qm::process_id()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // One test takes the write permission away from the folder. Without giving it back, the
        // files inside could not be deleted.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    // Plants bytes without going through AtomicFile, so a test can lay down content that a store
    // would not produce. Binary mode keeps line ends untranslated on Windows, and the stream
    // closes on return, so the bytes can be read back at once.
    void write_raw(const fs::path& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    // Sorted because a directory iterator promises no order. Tests compare the whole list, so a
    // forgotten temporary file shows up as an extra name.
    std::vector<std::string> names_in(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(qm::path_to_utf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(AtomicFile, StoredValueLoadsBackAndReplacesTheOldOne) {
    fs::path file = dir_ / "save1.dat";
    Value first = Value::dict({{"progress", Value::dict()}, {"savetitle", "JAN-1-2024-0-0-0"}});
    Value second = Value::dict({{"progress", Value::dict({{1, Value::dict()}})}, {"savetitle", "DEC-31-2024-23-59-0"}});

    ASSERT_TRUE(qm::AtomicFile::store_value(file, first));
    EXPECT_EQ(qm::AtomicFile::load_value(file), first);
    ASSERT_TRUE(qm::AtomicFile::store_value(file, second));
    EXPECT_EQ(qm::AtomicFile::load_value(file), second);
    EXPECT_EQ(names_in(dir_), std::vector<std::string>{"save1.dat"});  // no temporary file left over
}

TEST_F(AtomicFile, FailedWriteReportsFalseAndLeavesTheOldFile) {
    fs::path blocker = dir_ / "a-file";
    write_raw(blocker, "old content");
    fs::path folder_target = dir_ / "scenes.dat";
    // The inner folder gives the target some content, so the check at the end can tell that a
    // refused replacement left it alone.
    fs::create_directories(folder_target / "inside");

    struct Case {
        const char* name;
        fs::path target;
        const char* hint;
    };
    // Each target fails for its own reason, and the hint ties the message to that reason. Joining
    // an empty name leaves a path that ends in a separator and so has no file name.
    const std::vector<Case> cases = {
        {"parent is a file", blocker / "save1.dat", "temporary file"},
        {"target is a folder", folder_target, "cannot be replaced"},
        {"parent folder missing", dir_ / "missing" / "save1.dat", "temporary file"},
        {"no file name", dir_ / "", "names no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(qm::AtomicFile::write_atomic(c.target, "new content", &error));
        EXPECT_NE(error.find(c.hint), std::string::npos) << error;
        EXPECT_NE(error.find(qm::path_to_utf8(c.target)), std::string::npos) << error;
    }
    EXPECT_EQ(*qm::AtomicFile::read_all(blocker), "old content");
    EXPECT_TRUE(fs::is_directory(folder_target / "inside"));
    // The full listing also shows that the missing parent folder was not created along the way.
    EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"a-file", "scenes.dat"}));
}

TEST_F(AtomicFile, WriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a read-only folder still takes new files on Windows";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into read-only folders";
#endif
    fs::path file = dir_ / "config.dat";
    ASSERT_TRUE(qm::AtomicFile::store_value(file, Value::dict({{"text_speed", 1.0}})));
    // This replaces the whole mode: with read and search left, the file can still be opened by
    // name, but no temporary file can be created beside it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    std::string error;
    EXPECT_FALSE(qm::AtomicFile::store_value(file, Value::dict({{"text_speed", 2.0}}), &error));
    EXPECT_NE(error.find("config.dat"), std::string::npos) << error;
    EXPECT_EQ(qm::AtomicFile::load_value(file).get("text_speed").as_real(), 1.0);
}

TEST_F(AtomicFile, MissingCorruptOrUnreadableFilesLoadAsNull) {
    std::string valid = qm::ValueCodec::encode(Value::dict({{"seen", Value::array({"week1_end1"})}}));
    write_raw(dir_ / "empty.dat", "");
    // Dropping just the last byte leaves a file that starts out valid, so the decoder has to
    // notice the end rather than a bad beginning.
    write_raw(dir_ / "cut.dat", valid.substr(0, valid.size() - 1));
    write_raw(dir_ / "garbage.dat", "not a value file at all");
    fs::create_directories(dir_ / "folder.dat");

    const std::vector<std::pair<const char*, const char*>> cases = {
        {"missing.dat", "no file"},
        {"empty.dat", "corrupt"},
        {"cut.dat", "corrupt"},
        {"garbage.dat", "corrupt"},
        {"folder.dat", "not a regular file"},
    };
    for (const auto& [name, hint] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_TRUE(qm::AtomicFile::load_value(dir_ / name, &error).is_null());
        EXPECT_NE(error.find(hint), std::string::npos) << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_FALSE(qm::AtomicFile::read_all(dir_ / "missing.dat").has_value());
}

TEST_F(AtomicFile, ValueTooDeepToStoreIsReportedAndNothingIsWritten) {
    Value loop = Value::dict();
    // The dictionary now holds a handle to itself, so its nesting has no end and encoding runs
    // into the depth limit.
    loop.set("self", loop);
    std::string error;
    EXPECT_FALSE(qm::AtomicFile::store_value(dir_ / "save2.dat", loop, &error));
    EXPECT_NE(error.find("save2.dat"), std::string::npos) << error;
    EXPECT_TRUE(names_in(dir_).empty());
    loop.erase("self");  // a container that holds itself is never freed otherwise
}

TEST_F(AtomicFile, ANamedPipeOrAFolderInPlaceOfAValueFileReadsAsDamagedWithoutBlocking) {
    // Opening a pipe for reading would wait for a writer forever.
    fs::create_directory(dir_ / "config.dat");
    std::vector<const char*> names{"config.dat"};
#ifndef _WIN32
    // Windows keeps its named pipes out of the file system.
    fs::path pipe = dir_ / "progress.dat";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    names.push_back("progress.dat");
#endif
    for (const char* name : names) {
        std::string error;
        bool damaged = false;
        EXPECT_TRUE(qm::AtomicFile::load_value(dir_ / name, &error, &damaged).is_null()) << name;
        EXPECT_TRUE(damaged) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << name << ": " << error;
    }
    // Starts out true so that the call has to clear it; in the loop above it starts out false and
    // has to be set.
    bool damaged = true;
    EXPECT_TRUE(qm::AtomicFile::load_value(dir_ / "save4.dat", nullptr, &damaged).is_null());
    EXPECT_FALSE(damaged) << "a missing file is not damaged";
}

TEST_F(AtomicFile, AFileAboveTheSizeLimitReadsAsDamagedWithAMessage) {
    fs::path big = dir_ / "progress.dat";
    {
        std::ofstream out(big, std::ios::binary);
        out << '\xc4';  // some bytes; what they hold does not matter
        // Seeking to the limit and writing one byte there makes the file one byte too long,
        // without building the whole content in memory.
        out.seekp(static_cast<std::streamoff>(qm::AtomicFile::MAX_VALUE_FILE_BYTES));
        out << 'x';
    }
    std::string error;
    bool damaged = false;
    EXPECT_TRUE(qm::AtomicFile::load_value(big, &error, &damaged).is_null());
    EXPECT_TRUE(damaged);
    EXPECT_NE(error.find("treated as damaged"), std::string::npos) << error;
}

TEST_F(AtomicFile, AFileOfExactlyTheSizeLimitStillReads) {
    // A text as long as makes the whole file the limit, to the byte.
    const std::size_t header = qm::ValueCodec::encode(Value(std::string(1u << 20, 'a'))).size() - (1u << 20);
    // The header is what the codec adds around a long text, measured on one of 1 MiB because a
    // short text may get a smaller one. Limit minus header letters, plus the header, give exactly
    // the limit; the assertion below stops the test if the two headers differ in size.
    const std::string text(qm::AtomicFile::MAX_VALUE_FILE_BYTES - header, 'a');
    std::string bytes = qm::ValueCodec::encode(Value(text));
    ASSERT_EQ(bytes.size(), qm::AtomicFile::MAX_VALUE_FILE_BYTES);
    fs::path file = dir_ / "progress.dat";
    write_raw(file, bytes);
    bool damaged = true;
    std::string error;
    Value read = qm::AtomicFile::load_value(file, &error, &damaged);
    EXPECT_FALSE(damaged) << error;
    EXPECT_EQ(read, Value(text));
    // One byte more is past it.
    write_raw(file, bytes + "x");
    EXPECT_TRUE(qm::AtomicFile::load_value(file, nullptr, &damaged).is_null());
    EXPECT_TRUE(damaged);
}

TEST_F(AtomicFile, ADamagedFileMovedAsideKeepsItsBytesAndOnlyTheNewestThreeCopiesStay) {
    fs::path file = dir_ / "progress.dat";
    std::vector<fs::path> asides;
    // The rounds follow each other without a pause, so the names must stay distinct and the age
    // order must hold even for copies made in quick succession. Of copies 0 to 4, the last three
    // remain: 2, 3 and 4.
    for (int i = 0; i < 5; ++i) {
        write_raw(file, "copy " + std::to_string(i));
        fs::path aside = qm::AtomicFile::move_aside_damaged(file);
        ASSERT_FALSE(aside.empty());
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(aside.parent_path(), dir_);
        EXPECT_EQ(qm::path_to_utf8(aside.filename()).rfind("progress.dat.damaged-", 0), 0u) << aside;
        asides.push_back(aside);
    }
    auto names = names_in(dir_);
    ASSERT_EQ(names.size(), 3u);
    for (int i = 2; i < 5; ++i) {
        std::ifstream in(asides[static_cast<std::size_t>(i)], std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "copy " + std::to_string(i)) << "the newest copies stay, byte for byte";
    }
}

TEST_F(AtomicFile, StaleTemporaryFilesGoByTheirPatternOnly) {
    // A pid that cannot be running (above the kernel's pid limit).
    const std::string dead = "4194999";
#ifdef _WIN32
    // Windows tells no parent; this process is running just as surely.
    const std::string alive = std::to_string(qm::process_id());
#else
    const std::string alive = std::to_string(::getppid());
#endif
    struct File {
        std::string name;
        bool removed;
    };
    // A name goes when it has a leading dot, a process id that is not running, two more numbers
    // and the .tmp ending. The "-x-1" row has a dead id but a letter where a number belongs, so it
    // stays.
    const File files[] = {
        {".progress.dat." + dead + "-0-123456.tmp", true},
        {".save1.dat." + dead + "-17-5.tmp", true},
        {".config.dat." + alive + "-0-1.tmp", false},  // another copy of the game still writes it
        {"progress.dat", false},
        {"notes.tmp", false},
        {".progress.dat.tmp", false},
        {".hidden." + dead + "-x-1.tmp", false},
        {"progress.dat.damaged-20260101-000000", false},
    };
    for (const File& f : files) write_raw(dir_ / f.name, "x");
    EXPECT_EQ(qm::AtomicFile::remove_stale_temporaries(dir_), 2);
    for (const File& f : files) EXPECT_EQ(!fs::exists(dir_ / f.name), f.removed) << f.name;
}

TEST_F(AtomicFile, TheDataReachesTheDiskBeforeTheRenameCommitsIt) {
    std::vector<std::string> steps;
    qm::AtomicFile::set_step_observer([&](std::string_view s) { steps.emplace_back(s); });
    ASSERT_TRUE(qm::AtomicFile::store_value(dir_ / "save1.dat", Value::dict({{"savetitle", "x"}})));
    // The observer holds a reference to the local list, so it has to be taken out before the list
    // goes away.
    qm::AtomicFile::set_step_observer(nullptr);
    // Renaming before the flush could, after a power cut, leave the final name on data that never
    // reached the disk. The folder is flushed last because the rename itself is a change to the
    // folder.
    EXPECT_EQ(steps, (std::vector<std::string>{"write", "flush", "rename", "flush folder"}));
}
