// The shared trash of Linux desktops; the recycle bin has its own tests.
#ifdef __linux__
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "ServiceTestSupport.h"
#include "platform/files/Trash.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ScopedEnv;
using testing::TempDir;

// Every test works on a trash inside its own temporary folder, never on
// the real user's.
class TrashTest : public ::testing::Test {
protected:
    // Uses tmp_, which is declared before xdg_ and so already exists here. On the way out the
    // order is reversed: the variable gets its old value back before the folder goes.
    TrashTest() : xdg_("XDG_DATA_HOME", tmp_ / "data") {}

    fs::path trash() const { return tmp_ / "data" / "Trash"; }
    fs::path info_of(const std::string& name) const { return trash() / "info" / (name + ".trashinfo"); }
    // A folder that was never made counts as 0, so a test for "nothing left behind" passes whether
    // the trash is empty or absent.
    std::size_t entries(const std::string& sub) const {
        std::error_code ec;
        if (!fs::is_directory(trash() / sub, ec)) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(trash() / sub), fs::directory_iterator()));
    }

    TempDir tmp_;
    ScopedEnv xdg_;
};

TEST_F(TrashTest, MovedFileKeepsItsContentAndGetsACompleteInfoFile) {
    fs::path save = tmp_ / "users" / "save1.dat";
    testing::write_file(save, "slot one");
    std::string error;
    // Taken before the move, so that the deletion date can be bounded from both sides further
    // down.
    std::time_t before = std::time(nullptr);
    ASSERT_TRUE(Trash::move_to_trash(save, &error)) << error;

    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(testing::read_file(trash() / "files" / "save1.dat"), "slot one");
    std::string info = testing::read_file(info_of("save1.dat"));
    std::smatch m;
    // The expression must match the whole text, so an extra or missing line fails. The match holds
    // iterators into info, which therefore has to stay unchanged while m is read.
    ASSERT_TRUE(std::regex_match(info, m,
                                 std::regex("\\[Trash Info\\]\nPath=(.*)\nDeletionDate=(\\d{4})-(\\d\\d)-(\\d\\d)T"
                                            "(\\d\\d):(\\d\\d):(\\d\\d)\n")))
        << info;
    // The file itself is gone by now and cannot be resolved, so the folder that remains is made
    // canonical and the rest is appended. Without that, a temporary folder reached through a link
    // would give a different path.
    EXPECT_EQ(m[1].str(), Trash::url_escape_path(path_to_utf8(fs::canonical(tmp_.path())) + "/users/save1.dat"));
    std::tm tm{};
    // A tm counts years from 1900 and months from 0, so September 2024 becomes 124 and 8.
    tm.tm_year = std::stoi(m[2]) - 1900;
    tm.tm_mon = std::stoi(m[3]) - 1;
    tm.tm_mday = std::stoi(m[4]);
    tm.tm_hour = std::stoi(m[5]);
    tm.tm_min = std::stoi(m[6]);
    tm.tm_sec = std::stoi(m[7]);
    // With -1 mktime works out by itself whether daylight saving time applies. A fixed 0 would put
    // the result off by an hour in summer.
    tm.tm_isdst = -1;
    std::time_t stamped = std::mktime(&tm);  // the date is local time
    // One second of slack on each side keeps rounding to whole seconds from failing the test.
    EXPECT_GE(stamped, before - 1);
    EXPECT_LE(stamped, std::time(nullptr) + 1);
    // Only the owner may look into a trash made here.
    EXPECT_EQ(fs::status(trash()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(TrashTest, PathLineIsPercentEncoded) {
    // Slashes stay as they are, for they separate the folders. The percent sign must be escaped
    // itself, or a reader would take it for the start of an escape.
    EXPECT_EQ(Trash::url_escape_path("/home/ana/My Saves/100%.dat"), "/home/ana/My%20Saves/100%25.dat");
    // The two bytes of the UTF-8 letter é are escaped one by one, as %C3%A9.
    EXPECT_EQ(Trash::url_escape_path("/a/\xc3\xa9t\xc3\xa9#1?.dat"), "/a/%C3%A9t%C3%A9%231%3F.dat");
    fs::path odd = tmp_ / "My Saves" / "save 2.dat";
    testing::write_file(odd, "x");
    ASSERT_TRUE(Trash::move_to_trash(odd));
    // Only the path inside the info file is encoded; the info file's own name keeps its blank.
    EXPECT_THAT(testing::read_file(info_of("save 2.dat")), HasSubstr("/My%20Saves/save%202.dat\n"));
}

TEST_F(TrashTest, SameNameTwiceGetsNumberedNamesAndTakesNothingOver) {
    for (const char* folder : {"a", "b", "c"}) testing::write_file(tmp_ / folder / "save1.dat", folder);
    // A file left in the trash without its info still holds its name.
    testing::write_file(trash() / "files" / "save1.3.dat", "orphan");

    // The first file takes save1.dat, the second finds it taken and becomes save1.2.dat. The third
    // finds those two and the orphan's save1.3.dat taken, and ends as save1.4.dat.
    for (const char* folder : {"a", "b", "c"}) ASSERT_TRUE(Trash::move_to_trash(tmp_ / folder / "save1.dat"));

    EXPECT_EQ(testing::read_file(trash() / "files" / "save1.dat"), "a");
    EXPECT_EQ(testing::read_file(trash() / "files" / "save1.2.dat"), "b");
    EXPECT_EQ(testing::read_file(trash() / "files" / "save1.3.dat"), "orphan");
    EXPECT_EQ(testing::read_file(trash() / "files" / "save1.4.dat"), "c");
    EXPECT_THAT(testing::read_file(info_of("save1.2.dat")), HasSubstr("/b/save1.dat\n"));
    EXPECT_THAT(testing::read_file(info_of("save1.4.dat")), HasSubstr("/c/save1.dat\n"));
    // The name that was passed over must not gain an info file, or the orphan would seem to come
    // from folder c.
    EXPECT_FALSE(fs::exists(info_of("save1.3.dat")));
}

TEST_F(TrashTest, MissingFileOrFolderFailsAndLeavesTheTrashEmpty) {
    fs::create_directories(tmp_ / "folder");
    struct Case {
        fs::path path;
        const char* reason;
    };
    for (const Case& c : {Case{tmp_ / "nothing.dat", "does not exist"}, Case{tmp_ / "folder", "folder"},
                          Case{fs::path(), "No file"}}) {
        std::string error;
        EXPECT_FALSE(Trash::move_to_trash(c.path, &error)) << c.path;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(tmp_ / "folder"));
    EXPECT_EQ(entries("info"), 0u);
    EXPECT_EQ(entries("files"), 0u);
}

TEST_F(TrashTest, UnusableTrashFailsAndKeepsTheFile) {
    fs::create_directories(trash());
    // A plain file in the folder's place stops even root, whom missing permissions would not.
    testing::write_file(trash() / "files", "a file where the folder should be");
    fs::path save = tmp_ / "save1.dat";
    testing::write_file(save, "x");
    std::string error;
    EXPECT_FALSE(Trash::move_to_trash(save, &error));
    EXPECT_THAT(error, HasSubstr("files"));
    EXPECT_EQ(testing::read_file(save), "x");
}

TEST_F(TrashTest, FileThatCannotLeaveItsPlaceLeavesNothingBehind) {
    // Nobody, not even root, may unlink a file of /proc: the copy across
    // file systems succeeds or fails, but the removal always fails.
    std::string error;
    EXPECT_FALSE(Trash::move_to_trash("/proc/self/status", &error));
    EXPECT_FALSE(error.empty());
    // A failed removal must undo the earlier steps as well: neither the info file nor a copy of
    // the content may stay in the trash.
    EXPECT_EQ(entries("info"), 0u);
    EXPECT_EQ(entries("files"), 0u);
}

TEST_F(TrashTest, FileOnAnotherFileSystemIsCopiedThenRemoved) {
    struct stat shm{}, here{};
    // A rename works only within one file system. If both folders lie on the same device, the move
    // would succeed without a copy and the test would prove nothing.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(tmp_.path().c_str(), &here) != 0 || shm.st_dev == here.st_dev)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    TempDir elsewhere("/dev/shm");
    fs::path save = elsewhere / "save4.dat";
    testing::write_file(save, "far away");
    std::string error;
    ASSERT_TRUE(Trash::move_to_trash(save, &error)) << error;
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(testing::read_file(trash() / "files" / "save4.dat"), "far away");
    EXPECT_TRUE(fs::exists(info_of("save4.dat")));
}

TEST_F(TrashTest, LinkGoesToTheTrashAndItsTargetStays) {
    testing::write_file(tmp_ / "target.dat", "kept");
    // The link holds an absolute path, so it still points at its target after it has moved.
    fs::create_symlink(tmp_ / "target.dat", tmp_ / "link.dat");
    ASSERT_TRUE(Trash::move_to_trash(tmp_ / "link.dat"));
    // Asks about the entry itself without following it, so a copy of the target's content would
    // fail here.
    EXPECT_TRUE(fs::is_symlink(trash() / "files" / "link.dat"));
    EXPECT_EQ(testing::read_file(tmp_ / "target.dat"), "kept");
}

}  // namespace
}  // namespace qm
#endif
