// The recycle bin on Windows: a slot's file leaves its place or stays, and
// the answer says which.
#ifdef _WIN32
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "ServiceTestSupport.h"
#include "platform/files/Portable.h"
#include "platform/files/Trash.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::TempDir;

TEST(RecycleBin, FileLeavesItsPlaceAndSuccessIsReported) {
    TempDir tmp;
    // The second name carries a blank and two characters beyond ASCII, so a path that lost
    // characters on its way to the bin would miss the file.
    for (const char* name : {"save1.dat", "slot ₱é.dat"}) {
        fs::path save = tmp / "users" / path_from_utf8(name);
        testing::write_file(save, "slot");
        std::string error;
        EXPECT_TRUE(Trash::move_to_trash(save, &error)) << name << ": " << error;
        EXPECT_FALSE(fs::exists(save)) << name;
    }
}

TEST(RecycleBin, WhatCannotGoIsReportedAndStays) {
    TempDir tmp;
    fs::create_directories(tmp / "folder");
    struct Case {
        fs::path path;
        const char* reason;
    };
    // Each reason is only a part of the message, so the wording around it may change. The empty
    // path is a case of its own and must not pass for a missing file.
    for (const Case& c : {Case{tmp / "nothing.dat", "does not exist"}, Case{tmp / "folder", "folder"},
                          Case{fs::path(), "No file"}}) {
        std::string error;
        EXPECT_FALSE(Trash::move_to_trash(c.path, &error)) << path_to_utf8(c.path);
        EXPECT_THAT(error, HasSubstr(c.reason)) << path_to_utf8(c.path);
    }
    EXPECT_TRUE(fs::is_directory(tmp / "folder"));
}

TEST(RecycleBin, FileHeldOpenByAnotherProgramStaysAndFailureIsReported) {
    TempDir tmp;
    fs::path save = tmp / "save2.dat";
    testing::write_file(save, "still here");
    // The handle shares reading but not deletion, and while it is open Windows lets nobody delete
    // or rename the file. That is what makes the move fail.
    HANDLE other = ::CreateFileW(save.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    std::string error;
    EXPECT_FALSE(Trash::move_to_trash(save, &error));
    // The message has to name the file, so that a player learns which one stayed.
    EXPECT_THAT(error, HasSubstr("save2.dat"));
    ::CloseHandle(other);
    EXPECT_EQ(testing::read_file(save), "still here");
}

}  // namespace
}  // namespace qm
#endif
