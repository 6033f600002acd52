// Replays the value seeds through the decoder fuzz target's checks.
#include "support/CorpusReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(FuzzCorpus, EverySeedPassesTheDecoderChecks) {
    qm::testing::replay_corpus(std::filesystem::path(QM_SOURCE_DIR) / "tests" / "fuzz" / "corpus", LLVMFuzzerTestOneInput);
}
