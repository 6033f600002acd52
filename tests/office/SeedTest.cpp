// One generator for everything random: a fixed seed makes a run repeat, also
// across the reseeding a new slot or an office start does, and the command
// line takes the seed as a whole number only.
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"
#include "platform/files/OS.h"

namespace qm {
namespace {

std::vector<std::uint32_t> draws() {
    std::vector<std::uint32_t> out;
    OS::randomize();
    for (int i = 0; i < 4; ++i) out.push_back(OS::randi());
    OS::randomize();
    for (int i = 0; i < 4; ++i) out.push_back(OS::randi());
    return out;
}

TEST(Seed, AFixedSeedRepeatsEveryRunAndEveryReseeding) {
    OS::fix_seed(42);
    std::vector<std::uint32_t> first = draws();
    // Each reseeding starts over from the seed.
    EXPECT_EQ(std::vector<std::uint32_t>(first.begin(), first.begin() + 4),
              std::vector<std::uint32_t>(first.begin() + 4, first.end()));
    OS::fix_seed(42);
    EXPECT_EQ(draws(), first);
    OS::fix_seed(43);
    EXPECT_NE(draws(), first);
    OS::fix_seed(std::nullopt);
    EXPECT_NE(draws(), first);
}

TEST(Seed, TheCommandLineTakesOnlyAWholeNumber) {
    struct Case {
        const char* value;
        bool ok;
        std::uint64_t seed;
    };
    const std::vector<Case> cases = {
        {"0", true, 0}, {"11", true, 11}, {"18446744073709551615", true, 18446744073709551615ull},
        {"-1", false, 0}, {"12x", false, 0}, {"", false, 0}, {"18446744073709551616", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        char prog[] = "quillmoor";
        char flag[] = "--seed";
        std::string value = c.value;
        char* argv[] = {prog, flag, value.data()};
        CommandLine cl = CommandLine::parse(3, argv);
        EXPECT_EQ(cl.error.empty(), c.ok) << cl.error;
        if (c.ok) {
            EXPECT_EQ(cl.seed, c.seed);
        }
    }
    char prog[] = "quillmoor";
    char flag[] = "--seed";
    char* argv[] = {prog, flag};
    EXPECT_FALSE(CommandLine::parse(2, argv).error.empty());
}

}  // namespace
}  // namespace qm
