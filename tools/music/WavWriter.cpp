/*
 * Builds the 44-byte header and the samples in one string, low byte first as RIFF requires, and
 * opens the file only once that is complete.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "Score.h"

namespace qm {

namespace {

// 44100, or 0xAC44, goes out as the bytes 44 AC 00 00.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

void WavWriter::write(const std::filesystem::path& path, const std::vector<float>& samples, int channels) {
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + data_bytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44.
    put32(bytes, 36 + data_bytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, static_cast<std::uint16_t>(channels));
    put32(bytes, kMusicRate);
    put32(bytes, static_cast<std::uint32_t>(kMusicRate * channels * 2));
    put16(bytes, static_cast<std::uint16_t>(channels * 2));
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, data_bytes);
    for (float s : samples) {
        // Clamping must come before the cast, since a value beyond 16 bits would not survive it.
        // 0.5 becomes 16384, and -1 becomes -32767, so -32768 never occurs.
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767));
        // The unsigned cast keeps the two's complement bits: -1 is stored as FF FF.
        put16(bytes, static_cast<std::uint16_t>(v));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string() + "; check that its folder exists");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("writing " + path.string() + " failed; check the free space");
}

}  // namespace qm
