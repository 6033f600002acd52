/*
 * Plays a three-line story through a StoryPlayer and steps the tree at 60 frames a second to time
 * how long auto-advance holds the first line. The measured wait is compared with
 * ReadingAids::auto_delay scaled by auto_wait. With self-voicing on, the same run must stay on the
 * line until the voice is stopped.
 */
#include <gtest/gtest.h>

#include "engine/ContentManager.h"
#include "engine/ContentParser.h"
#include "engine/EngineTestSupport.h"
#include "engine/ReadingAids.h"
#include "engine/StoryManager.h"
#include "engine/StoryPlayer.h"
#include "services/Globals.h"
#include "globals/ServicesFixture.h"
#include "platform/audio/Speech.h"

namespace qm {
namespace {

const char* STORY = R"(=== waiting||
CUSTOMER1||Good evening, hija.
PLAYER||What brings you here?
CUSTOMER1||Money, what else.
)";

class AutoAdvance : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Speech::set_backend(std::make_unique<Speech::Recorder>());
        start();
        player = tree().root()->add<StoryPlayer>();
        player->use_story(testing::table_from(STORY));
    }
    void TearDown() override {
        if (player) player->STORYMANAGER->AIDS->set_auto(false);
        ServicesTest::TearDown();
    }
    // Seconds the first line stays once typed before auto-advance moves on.
    double first_line_wait() {
        player->new_scene("waiting");
        StoryManager* m = player->STORYMANAGER;
        m->AIDS->set_auto(true);
        // Typing time is left out: the count starts once the parser has stopped playing.
        const double frame = 1.0 / 60;
        while (m->PARSER->playing) tree().step(frame);
        double waited = 0;
        // The cap of 30 simulated seconds ends the loop when the line is never left, as the voiced
        // case below expects.
        while (m->CONTENT->idx == 0 && waited < 30) {
            tree().step(frame);
            waited += frame;
        }
        return waited;
    }
    StoryPlayer* player = nullptr;
};

TEST_F(AutoAdvance, TheWaitFollowsTheSliderAndAVoiceIsHeardToItsEnd) {
    // "Good evening, hija." is 19 characters.
    const double usual = ReadingAids::auto_delay(19);
    const double frame = 1.0 / 60;
    globals().access.auto_wait = 2.5;
    // The wait is counted in whole frames, so two frames of slack absorb the rounding.
    EXPECT_NEAR(first_line_wait(), usual * 2.5, 2 * frame);
    globals().access.auto_wait = 0.5;
    EXPECT_NEAR(first_line_wait(), usual * 0.5, 2 * frame);

    // Read aloud, the line is left only once the voice is done with it,
    // however long the game runs meanwhile.
    globals().access.self_voicing = true;
    // The returned wait is not needed: the call opens the scene afresh and runs the clock, and the
    // checks below look at where the story stands.
    first_line_wait();
    StoryManager* m = player->STORYMANAGER;
    ASSERT_FALSE(Speech::recorder()->spoken.empty());
    EXPECT_EQ(Speech::recorder()->spoken.back(), "CLIENT: Good evening, hija.");
    EXPECT_EQ(m->CONTENT->idx, 0) << "auto-advance left the line while the voice still spoke it";
    Speech::stop();
    tree().step(frame);
    tree().step(frame);
    EXPECT_EQ(m->CONTENT->idx, 1) << "the voice is done: the line the player waited out moves on";
}

}  // namespace
}  // namespace qm
