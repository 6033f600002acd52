// Value files and the user folder where the systems differ: names beyond
// ASCII, and Windows' rules on files that another program holds open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/Portable.h"
#include "platform/files/UserDir.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(path_to_utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Names the game meets in the wild: a player called Pérez whose home
// folder holds "₱", which no Windows code page can spell.
TEST(SystemFiles, NamesBeyondAsciiSurviveEveryStep) {
    TempDir tmp;
    const std::string folder_name = "Pérez ₱ saves";
    const std::string file_name = "slot ₱é.dat";
    fs::path folder = tmp.path() / path_from_utf8(folder_name);
    UserDir::set_override(folder);
    fs::path file = UserDir::file(file_name);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(path_to_utf8(file.filename()), file_name);
    EXPECT_NE(path_to_utf8(UserDir::path()).find(folder_name), std::string::npos);

    Value saved = Value::dict({{"title", "é ₱"}});
    std::string error;
    ASSERT_TRUE(AtomicFile::store_value(file, saved, &error)) << error;
    EXPECT_EQ(AtomicFile::load_value(file), saved);
    EXPECT_TRUE(UserDir::exists(file_name));
    EXPECT_EQ(names_in(UserDir::path()), std::vector<std::string>{file_name});

    // Failures name the file as the player would read it.
    AtomicFile::load_value(UserDir::path() / path_from_utf8("missing ₱.dat"), &error);
    EXPECT_NE(error.find("missing ₱.dat"), std::string::npos) << error;

    EXPECT_TRUE(UserDir::clear_directory(UserDir::path()));
    EXPECT_TRUE(names_in(UserDir::path()).empty());
    UserDir::clear_override();
}

TEST(SystemFiles, TemporaryFoldersAreFreshAndSeparate) {
    TempDir tmp;
    fs::path a = make_temp_dir(tmp.path(), "run-é-");
    fs::path b = make_temp_dir(tmp.path(), "run-é-");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::is_directory(a));
    EXPECT_EQ(path_to_utf8(a.filename()).rfind("run-é-", 0), 0u);
    EXPECT_TRUE(make_temp_dir(tmp.path() / "missing" / "deeper", "x").empty());
}

TEST(SystemFiles, RunningProcessesAreToldFromGoneOnes) {
    EXPECT_TRUE(process_is_running(process_id()));
    EXPECT_FALSE(process_is_running(0));
    // Above Linux's largest pid, and not a multiple of four as Windows' are.
    EXPECT_FALSE(process_is_running(4194999));
}

TEST(SystemFiles, EnvironmentValuesRoundTrip) {
    const std::string name = "QM_SYSTEM_FILES_TEST";
    unset_env(name);
    EXPECT_FALSE(get_env(name).has_value());
    EXPECT_TRUE(set_env(name, "C:\\Users\\Pérez ₱"));
    EXPECT_EQ(get_env(name), "C:\\Users\\Pérez ₱");
    EXPECT_TRUE(set_env(name, "other", false));
    EXPECT_EQ(get_env(name), "C:\\Users\\Pérez ₱");
    unset_env(name);
    EXPECT_FALSE(get_env(name).has_value());
}

#ifdef _WIN32

TEST(SystemFiles, WindowsEnvironmentAndUserFoldersAreReadAsUnicode) {
    // Set the way the system sets a profile's variables: in UTF-16.
    ASSERT_EQ(::_wputenv_s(L"QM_WIDE_TEST", L"C:\\Users\\Zoë ₱"), 0);
    EXPECT_EQ(get_env("QM_WIDE_TEST"), "C:\\Users\\Zoë ₱");
    unset_env("QM_WIDE_TEST");
    // The suite runs as a user named beyond ASCII (tools/test-windows.sh):
    // each folder is the shell's own, under that user's profile.
    std::string user = get_env("USERNAME").value_or("");
    for (WindowsFolder which : {WindowsFolder::RoamingAppData, WindowsFolder::LocalAppData, WindowsFolder::Profile}) {
        fs::path dir = windows_folder(which);
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
        EXPECT_EQ(path_from_utf8(path_to_utf8(dir)), dir);
        if (!user.empty()) {
            EXPECT_NE(path_to_utf8(dir).find(user), std::string::npos) << path_to_utf8(dir);
        }
    }
}

// Opens the file the way most Windows programs do: others may read it, but
// not delete or replace it while it is open.
HANDLE open_without_sharing_deletion(const fs::path& file) {
    return ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

TEST(SystemFiles, SaveOverAFileHeldByAnotherProgramFailsAndKeepsIt) {
    TempDir tmp;
    fs::path file = tmp / "save1.dat";
    ASSERT_TRUE(AtomicFile::write_atomic(file, "old"));
    HANDLE other = open_without_sharing_deletion(file);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    std::string error;
    EXPECT_FALSE(AtomicFile::write_atomic(file, "new", &error));
    EXPECT_NE(error.find("save1.dat"), std::string::npos) << error;
    ::CloseHandle(other);
    EXPECT_EQ(AtomicFile::read_all(file), "old");
    // The refused temporary file is gone too.
    EXPECT_EQ(names_in(tmp.path()), std::vector<std::string>{"save1.dat"});
    // Once the other program lets go, saving works again.
    EXPECT_TRUE(AtomicFile::write_atomic(file, "new", &error)) << error;
    EXPECT_EQ(AtomicFile::read_all(file), "new");
}

TEST(SystemFiles, WindowsDeviceAndStreamNamesAreRefused) {
    TempDir tmp;
    UserDir::set_override(tmp.path());
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"save1.dat", true}, {"console.dat", true}, {"COM0.dat", true},  {"CON", false},
        {"con.dat", false},  {"NUL", false},        {"com1.txt", false}, {"LPT9", false},
        {"AUX.x.y", false},  {"save1.dat:hidden", false}, {"C:evil", false}, {"trailing.", false},
        {"trailing ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(!UserDir::file(c.name).empty(), c.accepted) << c.name;
    UserDir::clear_override();
}

#endif

}  // namespace
}  // namespace qm
