/*
 * Covers the script commands that check the game from outside: how written values and paths are
 * parsed, and how commands behave when run in a headless game. The parsing tests call the
 * functions directly, while the others feed script text to run_script(), which steps the script
 * and the scene tree together and returns an empty string for success or the message of the
 * failure. The headless app must be up before the services are created, since they are built on
 * its tree. Files that the commands inspect lie in the same user folder that the save service
 * writes to.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "ServicesFixture.h"
#include "app/ServiceScriptCommands.h"
#include "platform/scene/AnimationPlayer.h"
#include "platform/app/App.h"
#include "platform/draw/CanvasItem.h"
#include "platform/files/OS.h"
#include "platform/files/Portable.h"
#include "platform/draw/Renderer.h"
#include "platform/app/ScriptRunner.h"

namespace qm {
namespace {

TEST(ScriptValue, WrittenValuesTakeTheirKind) {
    struct Case {
        const char* text;
        Value want;
    };
    // Only plain decimal forms become numbers: 1.0 is a real number, 12 a whole one, and 1e5 stays
    // text. Quotes force text, so "5" is a string, and whatever fits no other form, such as the
    // timestamp or nothing at all, is kept as a string too.
    for (const Case& c : {Case{"12", Value(12)}, Case{"-3", Value(-3)}, Case{"1.0", Value(1.0)},
                          Case{"0.05", Value(0.05)}, Case{"true", Value(true)}, Case{"false", Value(false)},
                          Case{"null", Value()}, Case{"{}", Value::dict()}, Case{"[]", Value::array()},
                          Case{"SEP-9-2024-7-5-3", Value("SEP-9-2024-7-5-3")}, Case{"\"5\"", Value("5")},
                          Case{"1e5", Value("1e5")}, Case{"₱", Value("₱")}, Case{"", Value("")}}) {
        Value got = parse_script_value(c.text);
        EXPECT_EQ(got, c.want) << c.text << " gave " << got.to_text();
    }
}

TEST(ScriptValue, BareNumberStepsAreNumberKeysAndQuotedStepsStringKeys) {
    Value root = Value::dict({
        {"progress", Value::dict({{1, Value::dict({{"customer3", Value::dict({{"x", 2}})}})},
                                  {"goals", Value::dict({{1, "week one"}})},
                                  {"7", "string seven"}})},
        {"seen", Value::array({"youwin", "neutral"})},
    });
    struct Case {
        const char* path;
        Value want;
    };
    // A bare number is a whole-number key in a dictionary but a position counted from 0 in an
    // array, so seen/1 is the second entry, "neutral". An empty path and a single dot both mean
    // the whole value.
    for (const Case& c : {Case{"progress/1/customer3/x", Value(2)}, Case{"progress/goals/1", Value("week one")},
                          Case{"progress/\"7\"", Value("string seven")}, Case{"seen/1", Value("neutral")},
                          Case{"\"progress\"/\"goals\"/1", Value("week one")},
                          Case{"", root}, Case{".", root}}) {
        Value found;
        std::string error;
        ASSERT_TRUE(find_value_at(root, c.path, &found, &error)) << c.path << ": " << error;
        EXPECT_EQ(found, c.want) << c.path;
    }
    // No step is converted to make it fit: 7 does not find the key "7", "1" in quotes does not
    // find the week under 1, and 01 is not read as 1. The array has two entries, so position 2 is
    // already past its end, and a number such as x has nothing below it. Each failure must also
    // give an error text.
    for (const char* bad : {"progress/2", "seen/2", "seen/first", "progress/1/customer3/x/deeper", "progress/01",
                            "progress/7", "progress/\"1\"", "seen/\"1\""}) {
        Value found;
        std::string error;
        EXPECT_FALSE(find_value_at(root, bad, &found, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// A band across the top of the canvas, to tell up from down in a capture.
class TopBand : public CanvasItem {
public:
    TopBand() : CanvasItem("TopBand") {}
    // The band covers rows 0 to 99 over the full width, so a picture saved upside down would have
    // the red at its bottom.
    void _draw(Renderer& r) override { r.fill_rect(Rect2(0, 0, Renderer::CANVAS_WIDTH, 100), Color(1, 0, 0)); }
};

// A headless game with the services and the script commands.
class HeadlessGame : public testing::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Headless mode is switched on before the app is built, so that init() already runs under
        // it.
        OS::set_headless(true);
        AppOptions options;
        options.headless = true;
        app_ = std::make_unique<App>(options);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
        // app or services.
        ASSERT_TRUE(app_->init()) << app_->last_error();
        create_services(app_->tree());
        register_service_script_commands();
    }
    void TearDown() override {
        // The app goes first, while the fixture's folder and services are still in place. The
        // headless flag is shared by the whole process and has to be put back for the tests that
        // follow.
        app_.reset();
        OS::set_headless(false);
        ServicesTest::TearDown();
    }

    // Runs the script for up to `frames` frames; the failure message, or "".
    std::string run_script(const std::string& text, int frames = 30) {
        ScriptRunner runner(*app_);
        std::string error;
        // A script that does not load returns before the capture begins, so no capture is left
        // open for the next call.
        if (!runner.load_text(text, "test.qms", &error)) return error;
        ::testing::internal::CaptureStderr();
        // The script acts before the tree moves on in each frame. Thirty frames of a sixtieth of a
        // second make half a second, which is enough for a wait of 0.25.
        for (int i = 0; i < frames && !runner.finished(); ++i) {
            runner.tick(1.0 / 60);
            app_->tree().step(1.0 / 60);
        }
        std::string printed = ::testing::internal::GetCapturedStderr();
        // An empty result means success to the callers, so a failure that printed nothing still
        // needs some text.
        if (runner.failed()) return printed.empty() ? "failed" : printed;
        return runner.finished() ? "" : "did not finish";
    }

    std::unique_ptr<App> app_;
};

TEST_F(HeadlessGame, ExpectFileAndExpectValueReadTheUserFolder) {
    save().new_save("save2");
    save().data.get("progress").set(1, Value::dict({{"customer3", Value::dict({{"customer3_final", 1}})}}));
    // The minimal save writes the week added above into save2.dat; the commands read the file, not
    // the data in memory.
    ASSERT_TRUE(save().update_save_min("save2"));

    EXPECT_EQ(run_script("expect-file scenes.dat\n"
                         "expect-file save2.dat\n"
                         "expect-value save2.dat progress/1/customer3/customer3_final 1\n"
                         "expect-value config.dat text_speed 0.05\n"
                         "expect-value config.dat full_screen false\n"
                         "expect-value config.dat audio_data {}\n"
                         "expect-value scenes.dat . {}\n"),
              "");
    std::string missing = run_script("expect-file save4.dat\n");
    EXPECT_NE(missing.find("save4.dat"), std::string::npos) << missing;
    std::string unsafe = run_script("expect-file ../scenes.dat\n");
    EXPECT_NE(unsafe.find("not a plain file name"), std::string::npos) << unsafe;
    std::string wrong = run_script("expect-value save2.dat progress/1/customer3/customer3_final 2\n");
    EXPECT_NE(wrong.find("found 1"), std::string::npos) << wrong;
    // A mismatch reports the value that was found, here 0.05, so that a failing script can be
    // understood from its message alone.
    std::string kind = run_script("expect-value config.dat text_speed 1\n");
    EXPECT_NE(kind.find("found 0.05"), std::string::npos) << kind;
}

// Both keys live side by side in one dictionary with different values, so each line shows which of
// the two was read. The wanted value is strict as well: the number 1 stored under "1" does not
// match the string "1". Quotes around a whole argument or a single step change nothing else.
TEST_F(HeadlessGame, ExpectValueTellsTheNumberOneFromTheStringOne) {
    save().new_save("save2");
    save().data.get("progress").set(1, "number key");
    save().data.get("progress").set("1", 1);
    ASSERT_TRUE(save().update_save_min("save2"));
    struct Case {
        const char* line;
        bool passes;
    };
    const Case cases[] = {
        {"expect-value save2.dat progress/1 \"number key\"", true},
        {"expect-value save2.dat progress/\"1\" 1", true},
        {"expect-value save2.dat progress/\"1\" \"1\"", false},
        {"expect-value save2.dat progress/1 1", false},
        {"expect-value \"save2.dat\" \"progress\"/\"1\" 1", true},
    };
    for (const Case& c : cases) {
        std::string result = run_script(std::string(c.line) + "\n");
        EXPECT_EQ(result.empty(), c.passes) << c.line << ": " << result;
    }
}

TEST_F(HeadlessGame, ScriptNumbersAreCheckedWholeAndInRange) {
    struct Case {
        const char* line;
        const char* message;  // "" when the line passes
    };
    // A tolerance of 255 spans the full range of a colour channel, so the passing pixel line does
    // not depend on what is drawn. The limits are inclusive: X ends at 1919, so 1920 is the first
    // value refused. Forms that C's strtod would accept, such as nan and 0x10, are refused too, as
    // is a number with anything after it.
    const Case cases[] = {
        {"wait 0.25", ""},
        {"expect-pixel 10 10 #000000 255", ""},
        {"expect-pixel 1200x 370 #000000", "expect-pixel X takes a whole number, not \"1200x\""},
        {"expect-pixel 10 3.5 #000000", "expect-pixel Y takes a whole number"},
        {"expect-pixel 1920 10 #000000", "expect-pixel X takes a whole number from 0 to 1919"},
        {"expect-pixel 10 -1 #000000", "from 0 to 1079"},
        {"expect-pixel 10 10 #000000 8x", "expect-pixel TOLERANCE takes a whole number"},
        {"expect-pixel 10 10 #000000 300", "from 0 to 255"},
        {"expect-pixel 10 10 #000000 8 9", "usage: expect-pixel"},
        {"wait 1s", "wait SECONDS takes a number, not \"1s\""},
        {"wait -1", "wait SECONDS takes a number from 0"},
        {"wait nan", "takes a number"},
        {"wait 0x10", "takes a number"},
        {"wait \"\"", "takes a number"},
    };
    for (const Case& c : cases) {
        std::string result = run_script(std::string(c.line) + "\n");
        // Every string contains the empty string, so a line that should pass needs its own exact
        // comparison; a search for "" would succeed on any failure.
        if (!*c.message)
            EXPECT_EQ(result, "") << c.line;
        else
            EXPECT_NE(result.find(c.message), std::string::npos) << c.line << ": " << result;
    }
}

TEST_F(HeadlessGame, GotoSwitchesAtOnceAndNamesAnUnknownScreen) {
    // The resolver knows a single screen and writes its own error text, which shows below that the
    // script's failure passes on the resolver's message.
    app_->tree().set_scene_resolver([](const std::string& id, std::string* error) -> std::unique_ptr<Node> {
        if (id != "game/Menu") {
            *error = "Unknown scene id \"" + id + "\"; registered: game/Menu.";
            return nullptr;
        }
        return std::make_unique<Node>("Menu");
    });
    // The check follows the goto directly in the script, so the new screen has to be in place
    // without a wait between them.
    EXPECT_EQ(run_script("goto game/Menu\nexpect-screen game/Menu\n"), "");
    EXPECT_FALSE(globals().ANIM->is_playing());  // no fade
    std::string unknown = run_script("goto game/Nowhere\n");
    EXPECT_NE(unknown.find("registered: game/Menu"), std::string::npos) << unknown;
}

TEST_F(HeadlessGame, ScreenshotsAreUprightPngsNamedByANumber) {
    // The band must be in the tree before the screenshot is taken, or there would be nothing to
    // tell the two ends of the picture apart.
    app_->tree().root()->add_child(std::make_unique<TopBand>());
    globals().screenshot();
    std::filesystem::path shot = globals().last_screenshot();
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.parent_path(), UserDir::path());
    EXPECT_EQ(shot.extension(), ".png");
    std::string stem = shot.stem().string();
    ASSERT_FALSE(stem.empty());
    // Checked before the conversion below, which would otherwise stop quietly at the first
    // character that is not a digit. The limit is the largest unsigned 32-bit number.
    EXPECT_EQ(stem.find_first_not_of("0123456789"), std::string::npos) << stem;
    EXPECT_LE(std::stoull(stem), 4294967295ull);

    SDL_Surface* picture = IMG_Load(path_to_utf8(shot).c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    // Converted to a fixed layout of four bytes in the order red, green, blue, alpha, so that the
    // pixel lookup holds however the picture was loaded. The conversion makes a new surface, and
    // the loaded one can be freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(picture);
    ASSERT_NE(rgba, nullptr);
    auto red_at = [&](int x, int y) {
        // Rows are found by the pitch, which is their length in bytes and may be more than four
        // times the width.
        const Uint8* px = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return px[0] > 200 && px[1] < 50 && px[2] < 50;
    };
    EXPECT_TRUE(red_at(10, 10));
    // Row 10 from the bottom is measured by the picture's own height, so the check does not rely
    // on the size of the capture.
    EXPECT_FALSE(red_at(10, rgba->h - 10));
    SDL_FreeSurface(rgba);
}

}  // namespace
}  // namespace qm
