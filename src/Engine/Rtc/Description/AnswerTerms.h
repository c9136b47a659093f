#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Engine {

/// A media section of a session description, as far as deciding what a call carries needs it.
struct SdpSection {
    struct Codec {
        int PayloadType = 0;
        /// The encoding name in capitals, such as "OPUS".
        std::string Name;
    };

    /// "audio", "video" or "application".
    std::string Kind;
    int Port = 0;
    std::string Mid;
    /// "sendrecv" where the section names none.
    std::string Direction = "sendrecv";
    /// In the order of the m= line's formats; a format without an rtpmap has an empty name.
    std::vector<Codec> Codecs;
    /// The longest packet that the section's owner takes, and the length it asks for (RFC 4566 `a=maxptime` and
    /// `a=ptime`), in milliseconds; a section without its own has the session's.
    std::optional<int> MaxPacketMs;
    std::optional<int> PacketMs;
};

struct SdpDescription {
    std::vector<SdpSection> Sections;
    /// The mids of the first BUNDLE group, if the description has one.
    std::optional<std::vector<std::string>> Bundle;
};

/// Reads the sections of a description; lines it does not know are skipped.
SdpDescription ReadDescription(std::string_view sdp);

/// What a far end's answer lets a call carry, weighed against the offer it answers (RFC 3264 §6): a section it
/// rejects (port 0, or left out of the bundle) carries nothing, and neither does one whose codecs were never offered.
struct AnswerTerms {
    bool AudioAccepted = false;
    bool VideoAccepted = false;
    bool ChannelAccepted = false;
    /// The RTP payload types that the far end may send in an accepted section: for each codec that both name, the
    /// answer's number and the offer's. A packet with any other belongs to nothing that was agreed.
    std::set<int> ReceivedPayloadTypes;
    /// Of those, the offer's numbers that the answer gives another, each with the answer's number for the codec.
    std::map<int, int> OfferedNumbers;
    /// The number that the answer gives Opus; the answerer may pick another than the offer's (RFC 3264 §6.1), and
    /// what we send then carries the answer's.
    std::optional<int> OpusPayloadType;
    /// The longest packet of our sound that the far end takes, in milliseconds: its `a=maxptime`, or where it names
    /// none, the `a=ptime` it asks for. None where it says neither.
    std::optional<int> LongestSentPacketMs;
    /// Whether the far end takes the sound we send: not when it answers sendonly or inactive.
    bool SendAudio = false;
    /// A line for each thing the answer asks that is not taken, and why.
    std::vector<std::string> Refusals;
    /// Why the answer cannot be taken at all, whatever its sections accept: inside one bundle a payload type stands
    /// for one codec (RFC 8843 §9.1), and packets of a number that stands for two cannot be told apart.
    std::optional<std::string> Unusable;

    bool AnyAccepted() const { return AudioAccepted || VideoAccepted || ChannelAccepted; }
};

AnswerTerms ReadAnswer(std::string_view offer, std::string_view answer);

} // namespace ViviruZI::Engine
