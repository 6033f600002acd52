#include <gtest/gtest.h>

#include "platform/draw/FontCache.h"

namespace qm {
namespace {

struct FaceGuard {
    ~FaceGuard() { FontCache::set_reading_face(false); }
};

// The reading face is measured and drawn wherever the regular and oblique
// faces were, switched back and forth as often as the player likes; the
// titles' faces stay. A text with a sign the face lacks (the peso sign, the
// box's triangle) keeps the usual face rather than showing empty boxes.
TEST(ReadingFont, TakesThePlaceOfTheRegularFacesAndKeepsTheSignsItLacks) {
    FaceGuard guard;
    const std::string words = "Borrow carefully. Play kindly.";
    for (int round = 0; round < 2; ++round) {
        FontCache::set_reading_face(false);
        const double usual = FontCache::text_width(words, 28, FontStyle::Regular);
        const double usual_oblique = FontCache::text_width(words, 28, FontStyle::Oblique);
        const double usual_bold = FontCache::text_width(words, 28, FontStyle::Bold);
        const double usual_money = FontCache::text_width("\u20B150,000", 28, FontStyle::Regular);
        ASSERT_GT(usual, 0) << "the fonts are missing from the build's data folder";
        FontCache::set_reading_face(true);
        EXPECT_NE(FontCache::text_width(words, 28, FontStyle::Regular), usual) << round;
        EXPECT_NE(FontCache::text_width(words, 28, FontStyle::Oblique), usual_oblique) << round;
        EXPECT_EQ(FontCache::text_width(words, 28, FontStyle::Bold), usual_bold) << round;
        EXPECT_EQ(FontCache::text_width("\u20B150,000", 28, FontStyle::Regular), usual_money) << round;
        EXPECT_NE(FontCache::line_height(28, FontStyle::Regular), 0);
    }
}

}  // namespace
}  // namespace qm
