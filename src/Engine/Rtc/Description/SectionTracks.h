#pragma once

#include "Engine/Rtc/Description/MediaTracks.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Engine {

/// One track for each section that the far end sends in. A stream that takes another's place in its section, with a
/// new SSRC (a replaced track, RFC 3550 §8.2), goes on in the track that is there, rather than as a second one that
/// nobody plays.
class SectionTracks {
public:
    struct Claimed {
        std::shared_ptr<RemoteTrack> Track;
        bool IsNew = false;
    };

    /// The track of that kind in the section (any pointer that stands for it), made when there is none.
    Claimed Claim(const void* section, std::string_view kind);

private:
    struct Entry {
        const void* Section;
        std::shared_ptr<RemoteTrack> Track;
    };
    std::mutex _lock;
    std::vector<Entry> _tracks; // guarded by _lock
};

} // namespace ViviruZI::Engine
