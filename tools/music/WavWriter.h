#pragma once
// Writes samples as a 16-bit PCM WAV file at 44.1 kHz, the form the MP3
// encoder reads. Samples beyond -1 … 1 are clipped.
#include <filesystem>
#include <vector>

namespace qm {

class WavWriter {
public:
    // Throws std::runtime_error, naming the file, when it cannot be written.
    static void write(const std::filesystem::path& path, const std::vector<float>& interleaved, int channels);
};

}  // namespace qm
