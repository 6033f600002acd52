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
        dir_ = fs::temp_directory_path() /
               ("qm-values-" + std::to_string(qm::process_id()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    void write_raw(const fs::path& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    std::vector<std::string> names_in(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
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
    fs::create_directories(folder_target / "inside");

    struct Case {
        const char* name;
        fs::path target;
        const char* hint;
    };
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
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
    }
    EXPECT_EQ(*qm::AtomicFile::read_all(blocker), "old content");
    EXPECT_TRUE(fs::is_directory(folder_target / "inside"));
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
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    std::string error;
    EXPECT_FALSE(qm::AtomicFile::store_value(file, Value::dict({{"text_speed", 2.0}}), &error));
    EXPECT_NE(error.find("config.dat"), std::string::npos) << error;
    EXPECT_EQ(qm::AtomicFile::load_value(file).get("text_speed").as_real(), 1.0);
}

TEST_F(AtomicFile, MissingCorruptOrUnreadableFilesLoadAsNull) {
    std::string valid = qm::ValueCodec::encode(Value::dict({{"seen", Value::array({"week1_end1"})}}));
    write_raw(dir_ / "empty.dat", "");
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
    loop.set("self", loop);
    std::string error;
    EXPECT_FALSE(qm::AtomicFile::store_value(dir_ / "save2.dat", loop, &error));
    EXPECT_NE(error.find("save2.dat"), std::string::npos) << error;
    EXPECT_TRUE(names_in(dir_).empty());
    loop.erase("self");  // a container that holds itself is never freed otherwise
}
