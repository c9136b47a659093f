/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, and hands it to
 * Files::Replace in one piece.
 */
#include "Engine/Audio/WavFile.h"

#include "Core/Files/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace ViviruZI::Engine::WavFile {
namespace {

// Writes the lowest byte first, as WAV wants: 0x1234 in two bytes becomes 34 12.
void Put(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

void WriteMono(const std::filesystem::path& file, std::span<const float> samples, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // The size leaves out the first 8 bytes: 44 - 8 = 36, plus the samples.
    Put(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    Put(bytes, 16, 4);
    Put(bytes, 1, 2); // PCM
    Put(bytes, 1, 2); // one channel
    Put(bytes, static_cast<std::uint32_t>(sampleRate), 4);
    Put(bytes, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    Put(bytes, 2, 2);
    Put(bytes, 16, 2);
    bytes += "data";
    Put(bytes, dataBytes, 4);
    for (float sample : samples) {
        // Clamping first keeps the product inside 16 bits: 1.5 becomes 32767 and -1 becomes
        // -32767.
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767));
        Put(bytes, static_cast<std::uint16_t>(value), 2);
    }
    Files::Replace(file, bytes);
}

} // namespace ViviruZI::Engine::WavFile
