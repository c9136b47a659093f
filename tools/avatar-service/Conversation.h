#pragma once

#include "ConversationScript.h"
#include "FarEnd.h"
#include "HostNames.h"

#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Core/Json/JsonValue.h"
#include "Core/Net/WebSocket.h"
#include "Core/Time/Clock.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::AvatarService {

/// One call with a persona: the signalling socket, the peer connection that answers the player's offer, the persona's
/// voice and face, the events of the "session" channel, and the recording of what the trainee said.
class Conversation : public std::enable_shared_from_this<Conversation> {
public:
    Conversation(std::string sessionId, std::string attemptId, ConversationScript script,
                 std::filesystem::path recordingFile, std::shared_ptr<FarEnd> farEnd);

    const std::string& SessionId() const { return _sessionId; }
    const ConversationScript& Script() const { return _script; }
    bool HasEnded() const { return _ended; }
    /// The slot stays taken until the call ends, or until a socket that never came is given up on.
    bool HoldsSlot() const;

    void Attach(std::shared_ptr<WebSocket> socket);
    /// The persona says the line next.
    void Talk(std::string line);

    /// For the admin call: what happened, without the speech.
    JsonValue Describe() const;

    /// Once, when the call is over and the recording written.
    Event<> Ended;
    /// Each time the trainee has had a turn: spoke, then was silent.
    Event<> TraineeTurn;

private:
    struct Line {
        std::string MessageId;
        std::vector<std::string> Fragments;
        size_t Samples = 0;
        size_t Played = 0;
        size_t FragmentsSent = 0;
    };

    enum class Phase { Waiting, Greeting, Speaking, Listening, HangingUp, Done };

    void OnMessage(const std::string& text);
    Task<> Answer(std::string offer);
    void TakeCandidate(const JsonValue& payload);
    void Send(const std::string& action, JsonValue payload);
    void SendEvent(JsonValue event);
    void SendSpeech(const std::string& role, const std::string& content, const std::string& messageId, bool last);
    Task<> Speak(std::string line);

    void Arm();
    void Tick();
    void PushVoice(TimePoint now);
    void Listen();
    void Advance(TimePoint now);
    void Finish();

    std::string _sessionId;
    std::string _attemptId;
    ConversationScript _script;
    std::filesystem::path _recordingFile;
    TimePoint _created = Clock::Now();

    std::shared_ptr<WebSocket> _socket;
    std::shared_ptr<FarEnd> _far;
    bool _answering = false;
    std::vector<Engine::IceCandidate> _earlyCandidates;
    bool _remoteApplied = false;
    /// The offer has gone to a far end that holds the candidates that come before it is applied.
    bool _takesCandidates = false;
    /// The far end's candidates as the player was given them, in its answer and after it.
    std::vector<std::string> _farEndCandidates;
    HostNames _hostNames;
    Subscriptions _subscriptions;
    Subscription _tick;

    // The persona's voice: what is still to be said, and the line that it belongs to.
    std::deque<float> _pendingVoice;
    std::deque<Line> _lines;
    int _rendering = 0;
    std::optional<TimePoint> _voiceStart;
    long _blocksSent = 0;
    float _voiceLevel = 0;
    TimePoint _lastPicture{};

    // What the trainee said.
    std::vector<float> _recording;
    std::optional<TimePoint> _traineeSpeakingSince;
    std::optional<TimePoint> _traineeQuietSince;
    bool _traineeSpoke = false;

    Phase _phase = Phase::Waiting;
    std::optional<TimePoint> _mediaUp;
    std::optional<TimePoint> _socketOpened;
    TimePoint _phaseSince{};
    size_t _nextPersonaLine = 0;
    int _messages = 0;
    bool _talked = false;
    bool _endSessionSent = false;
    bool _warningSent = false;
    bool _floodSent = false;
    bool _ended = false;

    // When sounds set off, in milliseconds of the wall clock, for measuring delays from another process.
    std::optional<std::int64_t> _clickSentAt;
    std::optional<std::int64_t> _socketClosedAt;
    /// The first candidate of ours that came before the offer, if one did.
    bool _candidateBeforeOffer = false;
    bool _offerSeen = false;
    std::vector<std::int64_t> _traineeOnsets;
    float _traineeLevel = 0;

    int _heartbeats = 0;
    int _traineeTurns = 0;
    bool _offerNamedUs = false;
    std::vector<std::string> _events;
    std::vector<std::string> _talks;
};

} // namespace ViviruZI::AvatarService
