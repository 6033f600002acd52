#pragma once
// Replays every seed of a fuzz corpus through the fuzz target's own checks
// with the ordinary compiler, so the seeds are exercised even where clang's
// fuzzer is missing. The target aborts on a broken check, which fails the
// test too.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/Portable.h"

namespace qm::testing {

using FuzzTarget = int (*)(const std::uint8_t* data, std::size_t size);

inline void replay_corpus(const std::filesystem::path& corpus, FuzzTarget target) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(path_to_utf8(entry.path()));
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "no seeds found in " << corpus;
}

}  // namespace qm::testing
