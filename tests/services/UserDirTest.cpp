#include <gtest/gtest.h>

#include <filesystem>

#include "ServiceTestSupport.h"
#include "platform/files/UserDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::MessageLog;
using testing::ScopedEnv;
using testing::TempDir;

class UserDirTest : public ::testing::Test {
protected:
    void TearDown() override { UserDir::clear_override(); }
    TempDir tmp_;
};

TEST_F(UserDirTest, DefaultFolderFollowsXdgDataHomeAndIsCreated) {
    ScopedEnv xdg("XDG_DATA_HOME", (tmp_ / "xdg").c_str());
    fs::path dir = UserDir::path();
    EXPECT_EQ(dir, tmp_ / "xdg" / "quillmoor");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(UserDirTest, WithoutXdgDataHomeTheFolderIsUnderHome) {
    ScopedEnv home("HOME", tmp_.path().c_str());
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/ignored"}) {
        ScopedEnv unset("XDG_DATA_HOME", xdg);
        EXPECT_EQ(UserDir::path(), tmp_ / ".local/share/quillmoor") << (xdg ? xdg : "(unset)");
    }
}

TEST_F(UserDirTest, OverrideReplacesTheFolderUntilCleared) {
    ScopedEnv xdg("XDG_DATA_HOME", (tmp_ / "xdg").c_str());
    UserDir::set_override(tmp_ / "given" / "users");
    EXPECT_EQ(UserDir::path(), tmp_ / "given" / "users");
    EXPECT_TRUE(fs::is_directory(tmp_ / "given" / "users"));
    EXPECT_EQ(UserDir::file("config.dat"), tmp_ / "given" / "users" / "config.dat");

    EXPECT_FALSE(UserDir::exists("config.dat"));
    testing::write_file(UserDir::file("config.dat"), "x");
    EXPECT_TRUE(UserDir::exists("config.dat"));

    UserDir::clear_override();
    EXPECT_EQ(UserDir::path(), tmp_ / "xdg" / "quillmoor");
}

TEST_F(UserDirTest, NamesThatCouldLeaveTheFolderAreRefused) {
    UserDir::set_override(tmp_ / "users");
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"save1.dat", true},
        {".hidden", true},
        {"..dots-in-front", true},
        {"name with blanks.png", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../config.dat", false},
        {"sub/config.dat", false},
        {"/etc/passwd", false},
        {"back\\slash", false},
        {std::string("save1.dat\0.png", 14), false},
    };
    for (const auto& c : cases) {
        MessageLog log;
        fs::path file = UserDir::file(c.name);
        if (c.accepted) {
            EXPECT_EQ(file, tmp_ / "users" / c.name) << c.name;
            EXPECT_TRUE(log.messages.empty()) << c.name;
        } else {
            EXPECT_TRUE(file.empty()) << c.name;
            EXPECT_FALSE(log.messages.empty()) << c.name;
            EXPECT_FALSE(UserDir::exists(c.name)) << c.name;
        }
    }
    // Existence tests never look outside either.
    testing::write_file(tmp_ / "outside.dat", "x");
    EXPECT_FALSE(UserDir::exists("../outside.dat"));
}

TEST_F(UserDirTest, ClearingRemovesFilesAndLinksButNotFoldersOrLinkTargets) {
    fs::path dir = tmp_ / "users";
    testing::write_file(dir / "save1.dat", "a");
    testing::write_file(dir / "config.dat", "b");
    testing::write_file(dir / "keep" / "inner.dat", "c");
    testing::write_file(tmp_ / "precious.txt", "d");
    fs::create_symlink(tmp_ / "precious.txt", dir / "link.dat");
    fs::create_directory_symlink(tmp_.path(), dir / "dirlink");

    EXPECT_TRUE(UserDir::clear_directory(dir));
    EXPECT_FALSE(fs::exists(dir / "save1.dat"));
    EXPECT_FALSE(fs::exists(dir / "config.dat"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link.dat")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "dirlink")));
    EXPECT_EQ(testing::read_file(tmp_ / "precious.txt"), "d");
    EXPECT_EQ(testing::read_file(dir / "keep" / "inner.dat"), "c");
}

TEST_F(UserDirTest, ClearingRefusesTheRootHomeAndLinkedFolders) {
    ScopedEnv home("HOME", (tmp_ / "home").c_str());
    testing::write_file(tmp_ / "home" / "notes.txt", "mine");
    testing::write_file(tmp_ / "real" / "a.dat", "a");
    fs::create_directory_symlink(tmp_ / "real", tmp_ / "linked");
    MessageLog log;
    EXPECT_FALSE(UserDir::clear_directory("/"));
    EXPECT_FALSE(UserDir::clear_directory(tmp_ / "home"));
    EXPECT_FALSE(UserDir::clear_directory(tmp_ / "linked"));
    EXPECT_TRUE(fs::exists(tmp_ / "home" / "notes.txt"));
    EXPECT_TRUE(fs::exists(tmp_ / "real" / "a.dat"));
    EXPECT_EQ(log.messages.size(), 3u);
    // A folder that is not there has nothing to clear.
    EXPECT_TRUE(UserDir::clear_directory(tmp_ / "never-made"));
}

}  // namespace
}  // namespace qm
