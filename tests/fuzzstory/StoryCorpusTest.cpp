// Replays the story seeds through the story fuzz target's parser and
// checker checks.
#include "support/CorpusReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(StoryFuzzCorpus, EverySeedPassesTheParserAndCheckerChecks) {
    qm::testing::replay_corpus(std::filesystem::path(QM_SOURCE_DIR) / "tests" / "fuzzstory" / "corpus",
                               LLVMFuzzerTestOneInput);
}
