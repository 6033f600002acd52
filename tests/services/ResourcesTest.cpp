// Where the game reads its resources: the source tree's data/ first in a
// build tree (so a writer's edit counts at once), the installed copy
// otherwise, and what only the build makes from the build's copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

}  // namespace
}  // namespace qm
