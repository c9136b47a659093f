#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace ViviruZI::NetworkLab {

/// What one direction of the wire does to the frames that cross it: each is lost with a chance, or held for a delay
/// that varies by up to `JitterMs` either way. The lab's own source of chance is seeded, so that a run can be repeated.
struct Conditions {
    double Loss = 0;
    double DelayMs = 0;
    double JitterMs = 0;
    /// With the order kept, a frame never leaves before the one that came before it, as on most real links; without,
    /// jitter reorders them.
    bool KeepOrder = true;
    /// The next this many frames at least `DropMinBytes` long are lost, whatever the chance says; with a payload type,
    /// only UDP datagrams that hold RTP of that type (its header is in the clear under SRTP): one video packet among
    /// the voice's.
    int DropCount = 0;
    int DropMinBytes = 0;
    int DropPayloadType = -1;

    /// Reads "loss=0.05 delay=100 jitter=80 order=keep|any drop=COUNT:MINBYTES[:PAYLOADTYPE]" over what is set;
    /// gives what it could not read, or nothing.
    std::optional<std::string> Read(const std::string& words);
    /// Whether this frame is one that the drop rule takes.
    bool Drops(const std::vector<char>& frame) const;
};

} // namespace ViviruZI::NetworkLab
