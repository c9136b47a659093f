#pragma once

#include "Core/Json/JsonValue.h"

#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::AvatarService {

/// How one conversation goes: the role-play's content names it, so that each scenario can play a different call.
/// Without one the persona greets, waits for the trainee's first words (or 10 s), answers once and hangs up.
struct ConversationScript {
    /// The greeting, then one answer for each of the trainee's turns.
    std::vector<std::string> Persona = {"Hello, I am your client today. What would you like to talk about?",
                                        "Thank you, that helps. I have to go now. Goodbye."};
    /// What the service says that it heard, since it recognises no speech.
    std::string TraineeText = "I would like to talk about the delivery.";
    double GreetAfterSeconds = 0.3;
    double WaitForTraineeSeconds = 10;
    /// After the last line the persona calls its hang-up tool.
    bool HangUp = true;
    /// "nested" puts the answer's sdp in "connectionDescription", "flat" at the payload's top level.
    std::string AnswerShape = "nested";
    /// The picture grows this long after the media came up.
    double ResizeAfterSeconds = 2;

    /// "stack" answers with our own WebRTC stack, "browser" with a headless browser's peer connection, "aiortc" with
    /// aiortc's; empty leaves it to the service.
    std::string FarEnd;

    /// The ICE servers that the session's client configuration hands the player, as a service writes them (each with
    /// "urls", "username", "credential"), and its "iceTransportPolicy".
    JsonArray IceServers;
    std::string IceTransportPolicy = "all";
    /// The network namespace that the far end's own process runs in, as `ip netns exec` names it: the far side of a
    /// network that the call must cross. Only a far end of its own process (browser, aiortc) can be put there.
    std::string FarEndNamespace;
    /// The far end's voice (its tone) is let through from its answer to the end, whether the persona speaks or not: a
    /// voice without pauses, whose every gap is one the network made, and that flows as soon as the media does.
    bool SteadyVoice = false;
    /// The far end's host candidates are given the player under names that nothing here resolves, as a browser gives
    /// them, in place of their addresses: the player learns the far end's address only from its checks.
    bool HostNames = false;

    /// A click in the persona's voice this long after the media came up, for timing the way to the ear.
    std::optional<double> ClickAtSeconds;

    // Faults.
    /// Session starts refused for the concurrent limit before one is accepted.
    int RefuseSessions = 0;
    /// Every session start fails with this text.
    std::optional<std::string> SessionError;
    /// Talk calls answered with 500 before one succeeds.
    int FailTalks = 0;
    /// The socket breaks off this long after it opened.
    std::optional<double> DropSocketAfterSeconds;
    /// The socket's handshake is answered with a redirect of this status to the service's own socket, under another
    /// host name and over plain ws.
    std::optional<int> RedirectSignalling;
    /// No candidate leaves or is taken: ICE never connects.
    bool WithholdCandidates = false;
    /// The socket and the offer are taken, and nothing is ever sent back.
    bool Silent = false;
    /// The service ends the session this long after the media came up, with this reason.
    std::optional<double> EndSessionAfterSeconds;
    std::string EndSessionReason = "IDLE: the trainee said nothing";
    std::optional<double> WarningAfterSeconds;
    std::string WarningText = "The engine is running behind";
    /// This many fragments of one persona turn, of so many words each, as fast as the far end sends them, this long
    /// after the media came up.
    std::optional<int> FloodFragments;
    int FloodWords = 1;
    double FloodAfterSeconds = 2;

    /// How the aiortc far end misbehaves, as peers do (see `AiortcModes`).
    struct AiortcModes {
        /// "audio", "video", "application": those sections of the answer are rejected.
        std::vector<std::string> AnswerRejects;
        /// RTP with the offered video payload type is sent on the bundle although video was rejected.
        bool SendRejectedVideo = false;
        /// The peer connection closes while the socket stays open.
        std::optional<double> LeaveAfterSeconds;
        /// Nothing is sent or answered any more, and nothing closed.
        std::optional<double> GoQuietAfterSeconds;
        /// The SCTP association is aborted while DTLS, ICE and the media stay up.
        std::optional<double> AbortAfterSeconds;
        /// The data channel alone is closed.
        std::optional<double> CloseChannelAfterSeconds;
        /// "random-sha-256" or "random-sha-512": the answer's fingerprints are random values of that hash.
        std::optional<std::string> Fingerprint;
        /// "active" or "passive": the answer's DTLS role.
        std::optional<std::string> DtlsRole;
        /// The payload type that the answer gives Opus, and the far end sends on.
        std::optional<int> OpusPayloadType;
        /// With `OpusPayloadType`: the far end sends Opus on the offer's number, and expects it on the answer's.
        bool SendsOfferedOpus = false;
        /// The far end's audio SSRC changes, as when a track is replaced.
        std::optional<double> ChangeSsrcAfterSeconds;
        /// The answer's direction for audio.
        std::optional<std::string> AudioDirection;
        /// A video codec that the answer names although it was never offered.
        std::optional<std::string> AnswerVideoCodec;
        /// SCTP never answers.
        bool SctpSilent = false;
    } Aiortc;

    /// Throws `JsonError` for a script that does not fit.
    static ConversationScript Parse(const std::string& json);
};

} // namespace ViviruZI::AvatarService
