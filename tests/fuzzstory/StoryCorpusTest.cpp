// Replays the story seeds through the fuzz target's checks with the ordinary
// compiler, so the seeds are exercised even where clang's fuzzer is missing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(StoryFuzzCorpus, EverySeedPassesTheParserAndCheckerChecks) {
    const std::filesystem::path corpus = std::filesystem::path(QM_SOURCE_DIR) / "tests" / "fuzzstory" / "corpus";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The target aborts on a broken check, which fails this test too.
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "no seeds found in " << corpus;
}
