/*
 * Tests rich text from markup to measured lines. Parsing turns the markup into plain text, a
 * character count and paragraphs of styled spans; the layout then breaks those paragraphs into
 * lines and pieces for a given width. The parsing tests need no fonts, while the wrapping tests
 * measure with real ones and are skipped if the build's data folder lacks them. The last test
 * swaps the process-wide resource folders to see when a font is looked up again, and puts folders
 * back at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoftwareCanvas.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/draw/TextLayout.h"
#include "platform/files/Resources.h"
#include "support/TempDir.h"

namespace qm {
namespace {

// One markup string with the text it should show and its count of characters, in code points and
// without line breaks.
struct MarkupCase {
    const char* name;
    std::string bbcode;
    std::string plain;
    int characters;
};

// Printed by what it is, so the test's name stays the same build after build.
void PrintTo(const MarkupCase& c, std::ostream* out) { *out << c.name; }

// The empty fixture only carries the table's type to TEST_P.
class RichTextMarkup : public ::testing::TestWithParam<MarkupCase> {};

// A default style is enough here, since only the text and the count are compared.
TEST_P(RichTextMarkup, StripsKnownTagsAndCountsCodePoints) {
    const MarkupCase& c = GetParam();
    auto m = RichTextLabel::parse(c.bbcode, TextStyle{});
    EXPECT_EQ(m.plain, c.plain);
    EXPECT_EQ(m.characters, c.characters);
}

// Tags that are unknown, unopened, unterminated or malformed stay as text and are counted:
// `[wave]x[/wave]` gives 6 + 1 + 7 = 14. The peso sign takes three bytes but counts once, so that
// case gives 7. The last argument turns each name into part of the test's name, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextMarkup,
    ::testing::Values(
        MarkupCase{"Plain", "Hello", "Hello", 5},
        MarkupCase{"Center", "[center]Hi there[/center]", "Hi there", 8},
        MarkupCase{"Colour", "[color=#00d502]green[/color] text", "green text", 10},
        MarkupCase{"ColourWithAlpha", "[color=#ff000080]x[/color]", "x", 1},
        MarkupCase{"Nested", "[center][color=#fff125]a[b]b[/b][/color]c[/center]", "abc", 3},
        MarkupCase{"LineBreaksAreNotCounted", "one\ntwo\n\nthree", "one\ntwo\n\nthree", 11},
        MarkupCase{"PesoSignIsOneCharacter", "[color=#01d300]\u20b112,000[/color]", "\u20b112,000", 7},
        MarkupCase{"UnknownTagIsShown", "[wave]x[/wave]", "[wave]x[/wave]", 14},
        MarkupCase{"CloseWithoutOpenIsShown", "a[/color]b", "a[/color]b", 10},
        MarkupCase{"BadColourIsShown", "[color=green]x", "[color=green]x", 14},
        MarkupCase{"StrayBracket", "a [ b", "a [ b", 5},
        MarkupCase{"BracketBeforeTag", "[[center]x", "[x", 2},
        MarkupCase{"UnterminatedTag", "[center", "[center", 7},
        MarkupCase{"BracketEscapes", "[lb]b[rb]", "[b]", 3},
        MarkupCase{"UnclosedRightLastsToTheEnd", "[right]sent", "sent", 4},
        MarkupCase{"OfficeWelcome",
                   "[center]This is your first night at the\n[color=#01d300]Orvane Lending Services "
                   "Inc[/color].\n\nGoodluck!",
                   "This is your first night at the\nOrvane Lending Services Inc.\n\nGoodluck!", 68}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

// Each change of style starts a new span, so a, b, c and d give four. Closing a tag returns to the
// style around it: c is bold and still red, d is back to the base. The tag at the very start opens
// no extra paragraph.
TEST(RichTextStyles, TagsSetColourBoldAndAlignmentOfTheirText) {
    TextStyle base;
    base.color = Color::white();
    auto m = RichTextLabel::parse("[right]a[color=#ff0000]b[b]c[/b][/color]d", base);
    ASSERT_EQ(m.paragraphs.size(), 1u);
    const auto& p = m.paragraphs[0];
    EXPECT_EQ(p.align, HAlign::Right);
    ASSERT_EQ(p.spans.size(), 4u);
    EXPECT_EQ(p.spans[0].style.color, Color::white());
    EXPECT_EQ(p.spans[1].style.color, Color(1, 0, 0, 1));
    EXPECT_EQ(p.spans[2].style.font, FontStyle::Bold);
    EXPECT_EQ(p.spans[2].style.color, Color(1, 0, 0, 1));
    EXPECT_EQ(p.spans[3].style.font, FontStyle::Regular);
    EXPECT_EQ(p.spans[3].style.color, Color::white());
}

// The change to centre splits "Hello " from "World" although the text has no line break there. The
// closing tag and the line break after it together start just one paragraph, so there are three
// and not four.
TEST(RichTextStyles, AnAlignmentChangeMidLineStartsANewLineWithoutAddingACharacter) {
    auto m = RichTextLabel::parse("Hello [center]World[/center]\nBye", TextStyle{});
    ASSERT_EQ(m.paragraphs.size(), 3u);
    EXPECT_EQ(m.paragraphs[0].align, HAlign::Left);
    EXPECT_EQ(m.paragraphs[1].align, HAlign::Center);
    EXPECT_EQ(m.paragraphs[1].spans[0].text, "World");
    EXPECT_EQ(m.paragraphs[2].align, HAlign::Left);
    EXPECT_EQ(m.plain, "Hello World\nBye");
}

// `[/b]` arrives while the colour opened inside it is still active: it ends the bold and leaves y
// blue, and `[/color]` then ends the colour for z.
TEST(RichTextStyles, MisnestedClosingTagsCloseTheirOwnKind) {
    auto m = RichTextLabel::parse("[b][color=#0000ff]x[/b]y[/color]z", TextStyle{});
    ASSERT_EQ(m.paragraphs[0].spans.size(), 3u);
    EXPECT_EQ(m.paragraphs[0].spans[0].style.font, FontStyle::Bold);
    EXPECT_EQ(m.paragraphs[0].spans[1].style.font, FontStyle::Regular);
    EXPECT_EQ(m.paragraphs[0].spans[1].style.color, Color(0, 0, 1, 1));
    EXPECT_EQ(m.paragraphs[0].spans[2].style.color, TextStyle{}.color);
    EXPECT_EQ(m.plain, "xyz");
}

TEST(RichTextLabelText, KeepsMarkupInTextAndCountsVisibleCharacters) {
    RichTextLabel label;
    label.set_text("[center]Budget: [color=#00d502]\u20b15,000[/color][/center]");
    EXPECT_EQ(label.text(), "[center]Budget: [color=#00d502]\u20b15,000[/color][/center]");
    EXPECT_EQ(label.parsed_text(), "Budget: \u20b15,000");
    // "Budget: " is 8 characters, the peso sign 1 and "5,000" 5, which makes 14.
    EXPECT_EQ(label.get_total_character_count(), 14);
    label.set_visible_characters(3);
    EXPECT_EQ(label.visible_characters(), 3);
    // Any negative number asked for is expected to come back as -1.
    label.set_visible_characters(-7);
    EXPECT_EQ(label.visible_characters(), -1);
    label.append_text("\nmore");
    // The four letters are added to the 14; the line break is not counted.
    EXPECT_EQ(label.get_total_character_count(), 18);
}

// --- layout: needs the fonts from the build's data folder ---

class TextWrapping : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to be set before the probe below, which looks for the font in it.
        PictureCache::set_resource_dir(test::build_data_dir());
        if (!FontCache::font(24, FontStyle::Regular)) GTEST_SKIP() << "fonts missing in " << test::build_data_dir();
    }

    // Puts the laid-out pieces back together, to show that wrapping neither drops nor doubles
    // text, the spaces at line ends included.
    static std::string joined(const TextLayout& l) {
        std::string s;
        for (const auto& p : l.pieces()) s += p.text;
        return s;
    }
};

// The peso sign makes byte offsets and character positions differ for everything after it.
const char* const STORY_LINE =
    "Your budget for tonight is \u20b150,000. Use your best judgement to select the best client to give "
    "loans and be wary of fraud.";

TEST_F(TextWrapping, IsTheSameEveryTimeAndKeepsEveryCharacter) {
    auto m = RichTextLabel::parse(STORY_LINE, TextStyle{});
    TextLayout a(m.paragraphs, 400, TextStyle{});
    TextLayout b(m.paragraphs, 400, TextStyle{});
    ASSERT_EQ(a.pieces().size(), b.pieces().size());
    for (std::size_t i = 0; i < a.pieces().size(); ++i) {
        EXPECT_EQ(a.pieces()[i].text, b.pieces()[i].text);
        EXPECT_EQ(a.pieces()[i].line, b.pieces()[i].line);
        // Exact comparison of positions is meant: the same input has to give the same numbers, not
        // just close ones.
        EXPECT_EQ(a.pieces()[i].x, b.pieces()[i].x);
    }
    EXPECT_EQ(joined(a), m.plain);
    EXPECT_EQ(a.character_count(), m.characters);
    EXPECT_GT(a.line_count(), 2);
}

TEST_F(TextWrapping, LinesFitTheWidthAndBreakOnlyAtSpaces) {
    auto m = RichTextLabel::parse(STORY_LINE, TextStyle{});
    // The text cut into code points, because `first_char` counts characters. Used as a byte offset
    // it would be 2 too small after the three-byte peso sign.
    std::vector<std::string> letters;
    for (std::size_t i = 0; i < m.plain.size();) {
        std::size_t j = TextLayout::utf8_next(m.plain, i);
        letters.push_back(m.plain.substr(i, j - i));
        i = j;
    }
    for (double width : {180.0, 300.0, 520.0, 900.0}) {
        TextLayout l(m.paragraphs, width, TextStyle{});
        // One pixel of slack for the measured width.
        for (const auto& line : l.lines()) EXPECT_LE(line.width, width + 1) << "width " << width;
        // Every line but the first starts right after a space of the text.
        for (const auto& p : l.pieces()) {
            // Only pieces that begin a later line matter; a piece further along a line may start
            // after a change of style.
            if (p.line == 0 || p.x != 0) continue;
            ASSERT_GT(p.first_char, 0);
            EXPECT_EQ(letters[static_cast<std::size_t>(p.first_char) - 1], " ") << "width " << width;
        }
    }
    TextLayout narrow(m.paragraphs, 180, TextStyle{});
    TextLayout wide(m.paragraphs, 900, TextStyle{});
    EXPECT_GT(narrow.line_count(), wide.line_count());
    // A width of 0 means no wrapping, so the one paragraph stays on one line.
    TextLayout unwrapped(m.paragraphs, 0, TextStyle{});
    EXPECT_EQ(unwrapped.line_count(), 1);
}

// With no space to break at, the word is split between letters, and the pieces still join up to
// the whole word without a hyphen.
TEST_F(TextWrapping, AWordLongerThanTheLineIsBrokenBetweenLetters) {
    TextStyle s;
    auto paragraphs = TextLayout::plain("Supercalifragilisticexpialidocious", s);
    TextLayout l(paragraphs, 120, s);
    EXPECT_GT(l.line_count(), 1);
    EXPECT_EQ(joined(l), "Supercalifragilisticexpialidocious");
    for (const auto& line : l.lines()) EXPECT_LE(line.width, 121);
}

TEST_F(TextWrapping, AlignmentPlacesLinesInTheBox) {
    auto m = RichTextLabel::parse("[center]mid[/center]\n[right]end[/right]\nstart", TextStyle{});
    TextLayout l(m.paragraphs, 600, TextStyle{});
    ASSERT_EQ(l.line_count(), 3);
    // Centred text has half the free width on its left; right-aligned text ends at the box's edge,
    // so offset plus width is 600.
    EXPECT_NEAR(l.line_offset(0, 600), (600 - l.lines()[0].width) / 2, 1);
    EXPECT_NEAR(l.line_offset(1, 600) + l.lines()[1].width, 600, 0.001);
    EXPECT_EQ(l.line_offset(2, 600), 0);
}

TEST_F(TextWrapping, EmptyLinesStillTakeALineOfHeight) {
    TextStyle s;
    TextLayout one(TextLayout::plain("a", s), 0, s);
    TextLayout three(TextLayout::plain("a\n\nb", s), 0, s);
    EXPECT_EQ(three.line_count(), 3);
    // The empty middle line has no letters to measure, yet takes the same height as a line of text
    // in that style.
    EXPECT_NEAR(three.size().y, 3 * one.size().y, 0.001);
}

// Text is measured word by word, so a long line asks for its font many
// thousand times: the font is found again without the file system, and
// only a change of the resource folders looks for it anew.
TEST(FontCache, MeasuringTextFindsTheFontWithoutTheFileSystemUntilTheFoldersChange) {
    namespace fs = std::filesystem;
    const fs::path fonts = test::build_data_dir() / "fonts";
    // Skips before any shared folder is changed, so there is nothing to put back.
    if (!fs::exists(fonts / "regular.ttf") || !fs::exists(fonts / "bold.ttf")) GTEST_SKIP() << "fonts missing";
    auto old_first = Resources::dir(), old_second = Resources::fallback_dir();
    testing::TempDir mod, shipped;
    fs::create_directories(mod / "fonts");
    fs::create_directories(shipped / "fonts");
    // Only the fallback folder has the font at first, so the first measurement has to come from
    // there.
    fs::copy_file(fonts / "regular.ttf", shipped / "fonts/regular.ttf");
    PictureCache::set_resource_dir({});
    Resources::set_dirs(mod.path(), shipped.path());
    const std::string text = "Casa Carmen Lending, open all night";
    const double regular = FontCache::text_width(text, 37, FontStyle::Regular);
    ASSERT_GT(regular, 0);
    // A font that turns up in the first folder during the run is not seen...
    fs::copy_file(fonts / "bold.ttf", mod / "fonts/regular.ttf");
    EXPECT_EQ(FontCache::text_width(text, 37, FontStyle::Regular), regular);
    // ...until the folders change.
    Resources::set_dirs(mod.path(), {});
    EXPECT_GT(FontCache::text_width(text, 37, FontStyle::Regular), regular);
    // Later tests in this process would otherwise go on searching the temporary folders.
    Resources::set_dirs(old_first, old_second);
    PictureCache::set_resource_dir(test::build_data_dir());
}

}  // namespace
}  // namespace qm
