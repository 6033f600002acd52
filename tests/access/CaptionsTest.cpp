/*
 * Checks captions from the table to the screen. One test parses a small table with good and bad
 * lines, one walks the audio folders looking for sounds without a caption, and the last plays a
 * sound through an AudioPlayer and follows what Captions shows. That last test depends on its
 * order, since each step starts from the caption state the step before left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "services/Captions.h"
#include "services/Globals.h"
#include "globals/ServicesFixture.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioServer.h"
#include "platform/files/Resources.h"

namespace qm {
namespace {

TEST(CaptionsTable, ReadsSoundsAndCaptionsAndNamesTheLineOfABadOne) {
    std::vector<std::string> errors;
    auto table = Captions::parse(
        "# a comment\n"
        "\n"
        "sfx/thunder.wav = [thunder]\n"
        "  BGM/BGM1.mp3=[music: the office at night]  \n"
        "sfx/door.wav\n"
        "= [nothing]\n"
        "sfx/rain.wav =\n",
        "captions.txt", &errors);
    // Bad lines are dropped without losing the good ones around them, and the spaces around a key
    // or caption are trimmed.
    EXPECT_EQ(table, (std::map<std::string, std::string>{{"sfx/thunder.wav", "[thunder]"},
                                                         {"BGM/BGM1.mp3", "[music: the office at night]"}}));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("captions.txt:5: \"sfx/door.wav\" is not a caption"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("captions.txt:6:"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("captions.txt:7:"), std::string::npos) << errors[2];
}

// Every sound the build ships is captioned, but the interface's own clicks:
// a sound added without a caption fails here.
TEST(CaptionsTable, EverySceneSoundJingleAndPieceOfMusicHasACaption) {
    SceneTree tree;
    auto* captions = tree.root()->add<Captions>();
    // These names are relative to assets/audio, so a file of the same name in a subfolder is not
    // exempt.
    const std::set<std::string> interface = {"click.wav", "hover.wav", "keysfx.wav"};
    int sounds = 0;
    // The generated sounds sit in the build's data folder, the table in the
    // source tree's: both are looked through.
    for (const std::filesystem::path& base : {Resources::dir(), Resources::fallback_dir()}) {
        std::filesystem::path audio = base / "assets" / "audio";
        // Iterating a folder that does not exist would throw, and either base may lack an audio
        // folder.
        if (!std::filesystem::is_directory(audio)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(audio)) {
            if (!entry.is_regular_file()) continue;
            std::string ext = entry.path().extension().string();
            if (ext != ".wav" && ext != ".mp3" && ext != ".ogg") continue;
            // generic_string gives forward slashes on every platform, the form in which the table
            // writes its keys.
            std::string rel = std::filesystem::relative(entry.path(), audio).generic_string();
            if (interface.count(rel)) continue;
            ++sounds;
            EXPECT_FALSE(captions->caption_for("assets/audio/" + rel).empty())
                << "assets/audio/" << rel << " has no line in " << Captions::TABLE;
        }
    }
    // Without this, a run that found no audio files would pass with nothing checked. A file
    // present in both folders counts twice.
    EXPECT_GT(sounds, 10);
}

class CaptionsOnScreen : public testing::ServicesTest {};

TEST_F(CaptionsOnScreen, ACaptionShowsWhileItsSoundPlaysAndOnlyWithCaptionsOn) {
    AudioServer audio(true);
    start();
    Captions* captions = nullptr;
    // The loop serves as an if: its body runs at most once, and a missing node leaves captions
    // null for the assertion below.
    for (Node* n = tree().root()->get_node("Globals/CL/Captions"); n;) {
        captions = dynamic_cast<Captions*>(n);
        break;
    }
    ASSERT_NE(captions, nullptr);
    auto* player = tree().root()->add<AudioPlayer>("Thunder");
    player->set_stream("assets/audio/sfx/thunder.wav");

    player->play();
    EXPECT_TRUE(captions->shown().empty()) << "captions are off by default";
    globals().access.captions = true;
    player->play();
    EXPECT_EQ(captions->shown(), std::vector<std::string>{"[thunder]"});
    // Played again, it replaces its own caption rather than stacking.
    player->play();
    EXPECT_EQ(captions->shown(), std::vector<std::string>{"[thunder]"});
    // Stopped, it stays for the shortest showing and then goes.
    player->stop();
    // Half the shortest showing is too early for the caption to go. The full step after it brings
    // the total to one and a half times MIN_SECONDS, past the limit.
    tree().step(Captions::MIN_SECONDS / 2);
    EXPECT_EQ(captions->shown().size(), 1u);
    tree().step(Captions::MIN_SECONDS);
    EXPECT_TRUE(captions->shown().empty());
    // An uncaptioned sound shows nothing.
    player->set_stream("assets/audio/click.wav");
    // click.wav is one of the interface sounds the table test exempts from having a caption.
    player->play();
    EXPECT_TRUE(captions->shown().empty());
}

}  // namespace
}  // namespace qm
