/*
 * Checks where the user folder lies, which file names it accepts and what clearing it may remove.
 * The folder comes from the platform's default place or from an override, and path, file and
 * exists all answer for whichever is in force. Because the override is static, the fixture clears
 * it after each test. Environment variables are redirected into a temporary folder for one scope
 * at a time, and a message log catches what is said about refusals.
 */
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
    // Windows makes links only for administrators or in developer mode;
    // without them the link cases are left out.
    bool can_link() {
        // The target need not exist, as a link may point at nothing. Only the attempt to create
        // the link decides the answer.
        std::error_code ec;
        fs::create_symlink(tmp_ / "probe-target", tmp_ / "probe-link", ec);
        // The removal gets an error code of its own, since sharing ec would overwrite the result
        // of the creation.
        std::error_code ignore;
        fs::remove(tmp_ / "probe-link", ignore);
        return !ec;
    }
    TempDir tmp_;
};

// The variable naming the home folder, which clearing never empties.
#ifdef _WIN32
constexpr const char* HOME_VARIABLE = "USERPROFILE";
#else
constexpr const char* HOME_VARIABLE = "HOME";
#endif

// Linux's default folder follows the XDG rules; Windows takes its roaming
// application data folder from the shell, which no variable moves.
#ifdef __linux__

TEST_F(UserDirTest, DefaultFolderFollowsXdgDataHomeAndIsCreated) {
    ScopedEnv xdg("XDG_DATA_HOME", tmp_ / "xdg");
    fs::path dir = UserDir::path();
    EXPECT_EQ(dir, tmp_ / "xdg" / "quillmoor");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(UserDirTest, WithoutXdgDataHomeTheFolderIsUnderHome) {
    ScopedEnv home("HOME", tmp_.path());
    // Three values must count as no setting: unset, empty, and a relative path, which the XDG
    // rules tell programs to ignore. The cast gives the list one element type, as a bare nullptr
    // beside string literals has none in common.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/ignored"}) {
        // Lives for one pass of the loop, so the old value is back before the next case is set.
        ScopedEnv unset("XDG_DATA_HOME", xdg);
        EXPECT_EQ(UserDir::path(), tmp_ / ".local/share/quillmoor") << (xdg ? xdg : "(unset)");
    }
}

#endif

#ifdef _WIN32
TEST_F(UserDirTest, DefaultFolderIsInTheRoamingApplicationData) {
    fs::path dir = UserDir::path();
    EXPECT_EQ(dir.filename(), "Quillmoor");
    EXPECT_EQ(dir.parent_path().filename(), "Roaming");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(UserDir::file("config.dat"), dir / "config.dat");
}
#endif

TEST_F(UserDirTest, OverrideReplacesTheFolderUntilCleared) {
    // Asking for the path creates the folder. On Linux the variable makes sure that the default
    // folder, asked for after clearing, is made inside the temporary one.
    ScopedEnv xdg("XDG_DATA_HOME", tmp_ / "xdg");
    UserDir::set_override(tmp_ / "given" / "users");
    EXPECT_EQ(UserDir::path(), tmp_ / "given" / "users");
    EXPECT_TRUE(fs::is_directory(tmp_ / "given" / "users"));
    EXPECT_EQ(UserDir::file("config.dat"), tmp_ / "given" / "users" / "config.dat");

    EXPECT_FALSE(UserDir::exists("config.dat"));
    testing::write_file(UserDir::file("config.dat"), "x");
    EXPECT_TRUE(UserDir::exists("config.dat"));

    UserDir::clear_override();
#ifdef __linux__
    EXPECT_EQ(UserDir::path(), tmp_ / "xdg" / "quillmoor");
#else
    // Here the default place cannot be redirected, so the test only asks that the override no
    // longer applies.
    EXPECT_NE(UserDir::path(), tmp_ / "given" / "users");
#endif
}

TEST_F(UserDirTest, NamesThatCouldLeaveTheFolderAreRefused) {
    UserDir::set_override(tmp_ / "users");
    struct Case {
        std::string name;
        bool accepted;
    };
    // Leading dots are allowed, and only the exact names "." and ".." are refused. A backslash is
    // refused on every platform, though Linux takes it for an ordinary character. The last name is
    // given its length, 9 + 1 + 4 = 14, because otherwise the string would end at the null
    // character and be the accepted "save1.dat".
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
        // A new log for each case, so a message about an earlier name cannot satisfy or spoil this
        // one.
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
    // The file does exist there, so the answer can only come from the refusal of the name.
    EXPECT_FALSE(UserDir::exists("../outside.dat"));
}

TEST_F(UserDirTest, ClearingRemovesFilesAndLinksButNotFoldersOrLinkTargets) {
    fs::path dir = tmp_ / "users";
    testing::write_file(dir / "save1.dat", "a");
    testing::write_file(dir / "config.dat", "b");
    testing::write_file(dir / "keep" / "inner.dat", "c");
    testing::write_file(tmp_ / "precious.txt", "d");
    const bool links = can_link();
    if (links) {
        fs::create_symlink(tmp_ / "precious.txt", dir / "link.dat");
        fs::create_directory_symlink(tmp_.path(), dir / "dirlink");
    }

    // Returns true although a subfolder stays behind: leaving folders alone is not a failure.
    EXPECT_TRUE(UserDir::clear_directory(dir));
    EXPECT_FALSE(fs::exists(dir / "save1.dat"));
    EXPECT_FALSE(fs::exists(dir / "config.dat"));
    // Looks at the link itself, where a plain existence test would follow it to its target. Where
    // no links could be made, both checks hold anyway.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link.dat")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "dirlink")));
    EXPECT_EQ(testing::read_file(tmp_ / "precious.txt"), "d");
    EXPECT_EQ(testing::read_file(dir / "keep" / "inner.dat"), "c");
}

TEST_F(UserDirTest, ClearingRefusesTheRootHomeAndLinkedFolders) {
    // Moves the home folder into the temporary one, so the refusal is tried on a folder with a
    // known file and not on the real home.
    ScopedEnv home(HOME_VARIABLE, tmp_ / "home");
    testing::write_file(tmp_ / "home" / "notes.txt", "mine");
    testing::write_file(tmp_ / "real" / "a.dat", "a");
    const bool links = can_link();
    if (links) fs::create_directory_symlink(tmp_ / "real", tmp_ / "linked");
    MessageLog log;
    EXPECT_FALSE(UserDir::clear_directory("/"));
    EXPECT_FALSE(UserDir::clear_directory(tmp_ / "home"));
    if (links) {
        EXPECT_FALSE(UserDir::clear_directory(tmp_ / "linked"));
    }
    EXPECT_TRUE(fs::exists(tmp_ / "home" / "notes.txt"));
    EXPECT_TRUE(fs::exists(tmp_ / "real" / "a.dat"));
    // One message for each refusal: the root, the home folder and, where links can be made, the
    // linked folder.
    EXPECT_EQ(log.messages.size(), links ? 3u : 2u);
    // A folder that is not there has nothing to clear.
    EXPECT_TRUE(UserDir::clear_directory(tmp_ / "never-made"));
}

}  // namespace
}  // namespace qm
