/*
 * Checks what the program asks of the system: opening links, random numbers, the clock, memory and
 * CPU figures, and the cursor image. The link tests first settle which addresses are accepted,
 * then follow an accepted one either to the record kept in a headless run or to a real opener
 * script. The headless flag, the opener and the resource directory are process-wide, so the tests
 * that change them set them back afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "ServiceTestSupport.h"
#include "platform/draw/Cursor.h"
#include "platform/files/OS.h"
#include "platform/files/Resources.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::MessageLog;
using testing::TempDir;

// Restores the headless flag and the link opener after each test.
class Links : public ::testing::Test {
protected:
    // GoogleTest calls this after a failed ASSERT too, so a test that stops early does not leave
    // its opener to the next one.
    void TearDown() override {
        OS::set_headless(false);
        OS::set_link_opener("xdg-open");
    }
};

TEST_F(Links, OnlyPlainWebAddressesAreAccepted) {
    struct Case {
        std::string url;
        bool safe;
    };
    // The address with a zero byte is built with its length, 20 characters plus the zero and the
    // x, because a plain literal would end at the zero and be accepted.
    const Case cases[] = {
        {"https://example.com/page?utm_source=game&utm_medium=Linux", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/", true},
        {"https://example.com/?q=$(id)&x=`id`;id|id'\"<>", true},  // harmless as one argument
        {"", false},
        {"example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\t", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://" + std::string(9000, 'a') + ".com", false},
    };
    // Keeps the accepted addresses from starting a browser.
    OS::set_headless(true);
    for (const auto& c : cases) {
        EXPECT_EQ(OS::is_safe_link(c.url), c.safe) << c.url;
        MessageLog log;
        EXPECT_EQ(OS::open_link(c.url), c.safe) << c.url;
        // A message is logged exactly when the link is refused.
        EXPECT_EQ(log.messages.empty(), c.safe) << c.url;
    }
}

TEST_F(Links, HeadlessRunRecordsTheLinkInsteadOfOpeningIt) {
    OS::set_headless(true);
    OS::set_link_opener("/nonexistent/opener");  // would fail if it were run
    ASSERT_TRUE(OS::open_link("https://example.com/members?utm_source=game"));
    EXPECT_EQ(OS::last_opened_link(), "https://example.com/members?utm_source=game");
    MessageLog log;
    EXPECT_FALSE(OS::open_link("file:///etc/shadow"));
    // A refused link leaves the earlier record as it was.
    EXPECT_EQ(OS::last_opened_link(), "https://example.com/members?utm_source=game");
}

// The opener program is Linux's way; Windows hands links to the shell.
#ifdef __linux__
TEST_F(Links, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    TempDir tmp;
    fs::path out = tmp / "argv.txt";
    fs::path opener = tmp / "opener.sh";
    // The script writes its argument count and first argument to a .part file and renames it at
    // the end. The wait below looks for the final name, so it cannot read a half-written file.
    testing::write_file(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" > '" + path_to_utf8(out) + ".part'\nprintf '%s' \"$1\" >> '" +
                                    path_to_utf8(out) + ".part'\nmv '" + path_to_utf8(out) + ".part' '" + path_to_utf8(out) + "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    OS::set_link_opener(path_to_utf8(opener));

    const std::string pwned = path_to_utf8(tmp / "pwned");
    // Each of the three forms would create the marker file if a shell read the address. ${IFS}
    // stands in for the space, since an address containing a real space is refused before the
    // opener is reached.
    const std::string url = "https://example.com/?a=$(touch${IFS}" + pwned + ")&b=`touch${IFS}" + pwned + "`;touch${IFS}" +
                            pwned + "|x'\"";
    ASSERT_TRUE(OS::open_link(url));
    // Waits up to about 5 s, as the script runs in a process of its own.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out)) << "the opener did not run";
    EXPECT_EQ(testing::read_file(out), "1\n" + url);
    EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(Links, OpenerThatCannotRunIsAFailure) {
    TempDir tmp;
    testing::write_file(tmp / "not-executable", "#!/bin/sh\n");
    fs::permissions(tmp / "not-executable", fs::perms::owner_read | fs::perms::owner_write);
    // Three ways to fail: a path that does not exist, a file without execute permission, and a
    // bare name that is not found on the PATH.
    for (std::string opener : {std::string("/nonexistent/opener"), path_to_utf8(tmp / "not-executable"),
                               std::string("no-such-opener-on-path-qm")}) {
        OS::set_link_opener(opener);
        MessageLog log;
        // Even root cannot run a file that has no execute bit at all.
        EXPECT_FALSE(OS::open_link("https://example.com")) << opener;
        EXPECT_FALSE(log.messages.empty()) << opener;
    }
}
#endif

TEST(OSRandom, SeededGeneratorRepeatsAndStaysInRange) {
    // Mixes both generators into each value, so the seed has to make randi and randf repeat
    // together.
    auto draw = [] {
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) v.push_back(static_cast<double>(OS::randi()) + OS::randf());
        return v;
    };
    OS::seed_rng(42);
    auto first = draw();
    OS::seed_rng(42);
    EXPECT_EQ(draw(), first);
    OS::randomize();
    EXPECT_NE(draw(), first);
    for (int i = 0; i < 1000; ++i) {
        double f = OS::randf();
        EXPECT_TRUE(f >= 0 && f < 1) << f;
        // The bounds are given high to low on purpose: the result must still lie between -2 and 5.
        double r = OS::rand_range(5, -2);
        EXPECT_TRUE(r >= -2 && r <= 5) << r;
    }
    EXPECT_EQ(OS::rand_range(3, 3), 3);
}

TEST(OSClock, LocalDateTimeAgreesWithTheCLibrary) {
    std::time_t now = std::time(nullptr);
    OS::DateTime d = OS::local_datetime();
    std::tm tm = local_tm(now);
    // The C library counts years from 1900 and months from 0, hence the two offsets. Seconds may
    // reach 60 for a leap second.
    EXPECT_EQ(d.year, tm.tm_year + 1900);
    EXPECT_EQ(d.month, tm.tm_mon + 1);
    EXPECT_EQ(d.day, tm.tm_mday);
    EXPECT_EQ(d.weekday, tm.tm_wday);
    EXPECT_TRUE(d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 && d.second <= 60);
    EXPECT_NEAR(static_cast<double>(OS::unix_time()), static_cast<double>(now), 2);
#if defined(_WIN32)
    EXPECT_EQ(OS::name(), "Windows");
#elif defined(__linux__)
    EXPECT_EQ(OS::name(), "Linux");
#endif
}

TEST(OSFigures, MemoryAndCpuFiguresAreMeasured) {
    double cpu = OS::process_cpu_seconds();
    // volatile keeps the compiler from removing the loop, which has to use up measurable CPU time.
    volatile double sink = 0;
    for (int i = 0; i < 20'000'000; ++i) sink = sink + i * 0.5;
    EXPECT_GT(OS::process_cpu_seconds(), cpu);
    EXPECT_GT(OS::current_rss_bytes(), 0u);
    // One reading: two could straddle a growth the peak has not caught up with.
    OS::ResidentMemory rss = OS::resident_memory();
    EXPECT_GT(rss.current, 0u);
    EXPECT_GE(rss.peak, rss.current);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's heap is not the C library's";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer's heap is not the C library's";
#endif
#endif
    // The starting figure for a block of 16 << 20 = 16,777,216 bytes. While the block lives, the
    // current figure must include it. After the scope has freed it, the peak must still show it.
    std::uint64_t heap = OS::static_memory_bytes();
    {
        std::vector<char> block(16 << 20, 'x');
        EXPECT_GE(OS::static_memory_bytes(), heap + (16u << 20));
    }
    EXPECT_GE(OS::static_memory_peak_bytes(), heap + (16u << 20));
}

TEST(CursorImage, HeadlessRunChecksTheFileOnly) {
    TempDir tmp;
    auto old_dir = Resources::dir();
    Resources::set_dir(tmp.path());
    // The content is not an image, so success shows that a headless run does not decode it. A
    // missing file still fails with a message.
    testing::write_file(tmp / "assets" / "cursor.png", "not drawn headless");
    OS::set_headless(true);
    MessageLog log;
    EXPECT_TRUE(Cursor::set_image("assets/cursor.png"));
    EXPECT_FALSE(Cursor::has_custom_image());
    EXPECT_FALSE(Cursor::set_image("assets/missing.png"));
    EXPECT_TRUE(log.mentions("assets/missing.png"));
    OS::set_headless(false);
    Resources::set_dir(old_dir);
}

}  // namespace
}  // namespace qm
