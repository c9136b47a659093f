/*
 * Decodes a sound file block by block into one buffer, which the finished clip then owns.
 */
#include "Engine/Audio/AudioClip.h"

#include "Engine/Media/Decoding/SoundReader.h"

namespace ViviruZI::Engine {

AudioClip::AudioClip(std::vector<float> samples) : _samples(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path)
{
    std::vector<float> samples;
    // A decoding error part-way also discards the blocks gathered so far, so a damaged file never
    // yields a clip cut short.
    try {
        SoundReader reader(path);
        while (const auto block = reader.Next())
            samples.insert(samples.end(), block->Samples.begin(), block->Samples.end());
    } catch (const DecodingError&) {
        return nullptr;
    }
    return samples.empty() ? nullptr : std::make_shared<const AudioClip>(std::move(samples));
}

} // namespace ViviruZI::Engine
