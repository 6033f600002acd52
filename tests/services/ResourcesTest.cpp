// Where the game reads its resources: the source tree's data/ first in a
// build tree (so a writer's edit counts at once), the installed copy
// otherwise, and what only the build makes from the build's copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServiceTestSupport.h"
#include "story/StoryFileParser.h"
#include "engine/StoryTools.h"
#include "platform/files/Resources.h"
#include "support/TempDir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(Resources, ABuildTreeReadsTheSourceDataFirstAndAnInstalledGameItsOwnCopy) {
    testing::TempDir base;
    testing::TempDir source;
    fs::create_directories(base / "data");
    auto installed = Resources::folders_for(base.path());
    EXPECT_EQ(installed.first, base / "data");
    EXPECT_TRUE(installed.second.empty());

    std::ofstream(base / "data-source.txt") << path_to_utf8(source.path()) << "\n";
    auto built = Resources::folders_for(base.path());
    EXPECT_EQ(built.first, source.path());
    EXPECT_EQ(built.second, base / "data");

    // A note naming a folder that is gone (a moved checkout) is ignored.
    std::ofstream(base / "data-source.txt") << path_to_utf8(source / "gone") << "\n";
    EXPECT_EQ(Resources::folders_for(base.path()).first, base / "data");
}

TEST(Resources, TheTestsOfThisBuildReadTheSourceTreesStoryFiles) {
    EXPECT_TRUE(fs::equivalent(Resources::dir(), fs::path(QM_SOURCE_DIR) / "data"));
    // What the build makes is still found, in the build's copy.
    EXPECT_FALSE(fs::exists(Resources::dir() / "fonts/regular.ttf"));
    EXPECT_TRUE(Resources::exists("fonts/regular.ttf"));
    EXPECT_TRUE(fs::equivalent(Resources::path("story/Story1.txt"), fs::path(QM_SOURCE_DIR) / "data/story/Story1.txt"));
}

TEST(Resources, ADataDirComesFirstAndTheShippedFilesStayBehindIt) {
    auto old_first = Resources::dir(), old_second = Resources::fallback_dir();
    testing::TempDir mod;
    fs::create_directories(mod / "story");
    std::ofstream(mod / "story/Story1.txt") << "";
    Resources::put_first(mod.path());
    EXPECT_EQ(Resources::path("story/Story1.txt"), mod / "story/Story1.txt");
    EXPECT_TRUE(Resources::exists("fonts/regular.ttf"));
    Resources::set_dirs(old_first, old_second);
}

#ifndef _WIN32  // symbolic links need rights a Windows user seldom has
TEST(Resources, ALinkThatLeadsOutsideTheDataFolderIsRefusedWithAMessage) {
    auto old_first = Resources::dir(), old_second = Resources::fallback_dir();
    testing::TempDir mod, elsewhere, shipped;
    fs::create_directories(mod / "story");
    fs::create_directories(mod / "scenes");
    fs::create_directories(shipped / "story");
    std::ofstream(elsewhere / "secret.txt") << "=== a||\nPLAYER||Not ours.\n-> a_end\n";
    std::ofstream(mod / "scenes/inside.txt") << "ours";
    std::ofstream(shipped / "story/Story1.txt") << "=== a||\nPLAYER||Shipped.\n-> a_end\n";
    fs::create_symlink(elsewhere / "secret.txt", mod / "story/Story1.txt");
    fs::create_symlink(elsewhere.path(), mod / "linked");
    fs::create_symlink(mod / "scenes/inside.txt", mod / "scenes/alias.txt");
    Resources::set_dirs(mod.path(), shipped.path());
    {
        testing::MessageLog log;
        // Not read, and said so once; a link inside the folder is fine.
        EXPECT_TRUE(Resources::path("story/Story1.txt").empty());
        EXPECT_FALSE(Resources::exists("story/Story1.txt"));
        EXPECT_FALSE(Resources::exists("linked/secret.txt"));
        EXPECT_TRUE(Resources::exists("scenes/alias.txt"));
        EXPECT_TRUE(log.mentions("is a link that leads outside the data folder"));
        EXPECT_TRUE(log.mentions((mod / "story/Story1.txt").string()));
        fs::path target;
        EXPECT_TRUE(Resources::leads_outside(mod / "story/Story1.txt", &target));
        EXPECT_TRUE(fs::equivalent(target, elsewhere / "secret.txt"));
        EXPECT_FALSE(Resources::leads_outside(mod / "scenes/alias.txt"));
        EXPECT_FALSE(Resources::leads_outside(elsewhere / "secret.txt"));  // not named inside a data folder
    }
    // The story check refuses it too, by file, once the game's rule is in.
    StoryFileParser::set_file_guard(&story_file_refusal);
    StoryFileParser::ParseResult result = StoryFileParser::load_file(mod / "story/Story1.txt", 1);
    StoryFileParser::set_file_guard(nullptr);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.file, (mod / "story/Story1.txt").string());
    EXPECT_NE(result.error.message.find("is a link that leads outside the data folder"), std::string::npos);
    Resources::set_dirs(old_first, old_second);
}
#endif

}  // namespace
}  // namespace qm
