/*
 * Finds or makes the track for a section and kind under one lock; a null section gets a new,
 * unremembered track each time.
 */
#include "Engine/Rtc/Description/SectionTracks.h"

#include <algorithm>

namespace ViviruZI::Engine {

SectionTracks::Claimed SectionTracks::Claim(const void* section, std::string_view kind)
{
    std::lock_guard lock(_lock);
    if (section) {
        // The kind counts too: after an audio claim, a video claim on the same section makes a
        // second track.
        auto found = std::ranges::find_if(
            _tracks, [&](const Entry& entry) { return entry.Section == section && entry.Track->Kind == kind; });
        if (found != _tracks.end())
            return {found->Track, false};
    }
    auto track = std::make_shared<RemoteTrack>();
    track->Kind = kind;
    if (kind == "audio")
        track->Audio = std::make_shared<RemoteAudioStream>();
    if (section)
        _tracks.push_back({section, track});
    return {track, true};
}

} // namespace ViviruZI::Engine
