#pragma once

#include "AiConversation/AnamSession.h"
#include "AiConversation/Conversation/ConversationEnding.h"
#include "Core/Async/MainLoop.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Json/JsonValue.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Support/Spoken.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Testing {

/// A role-play played for real: the local platform hands out the session token, its avatar service answers over
/// WebRTC on loopback, and the engine runs headless on the real clock with a WAV file as the microphone.
class ConversationCall {
public:
    struct Attempt {
        std::string Id;
        std::string SessionToken;
        int MaxDurationSeconds = 0;
        std::string OpeningLine;
    };

    /// The script of the role-play's conversation, as the content names it; empty for the stand-in's own.
    explicit ConversationCall(const std::string& script = "", const std::filesystem::path& microphone = {},
                              const std::string& roleplay = "{}");
    ~ConversationCall();

    Attempt Start();
    /// Tells the platform how it ended, as the room does, and gives what the platform recorded.
    std::string EndOnPlatform(const Attempt& attempt, AiConversation::ConversationEnding ending);

    /// A session on a node of its own, configured and subscribed to nothing yet.
    AiConversation::AnamSession& NewSession(const Attempt& attempt);

    /// Runs frames on the real clock until the condition holds; throws after `limit`.
    void RunUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(60));
    void RunFor(std::chrono::milliseconds duration);

    /// `timeout` bounds the whole request, for an admin call that measures for a while before it answers.
    JsonValue AvatarService(const std::string& path, std::chrono::seconds timeout = std::chrono::seconds(30)) const;
    std::string ApiBase() const { return _apiBase; }
    LocalPlatform& Platform() { return *_platform; }
    const TempDirectory& Folder() const { return _folder; }
    /// What the engine's mixer put out, in its stereo at 48 kHz.
    const std::vector<float>& SpeakerOutput() const { return *_speaker; }

private:
    JsonValue GraphQL(const std::string& document, JsonValue variables);

    TempDirectory _folder;
    std::unique_ptr<LocalPlatform> _platform;
    MainLoop _loop;
    std::unique_ptr<Engine::Runtime> _runtime;
    std::shared_ptr<HttpTransport> _http = std::make_shared<HttpTransport>();
    std::string _apiBase;
    std::string _accessToken;
    std::shared_ptr<std::vector<float>> _speaker = std::make_shared<std::vector<float>>();
    std::shared_ptr<std::mutex> _speakerLock = std::make_shared<std::mutex>();
    Subscription _tap;
};

/// The highest normalised cross-correlation of the two signals (48 kHz, single channel) over the lags at which the
/// reference lies wholly within the signal, and that lag in samples.
std::pair<double, long> BestCorrelation(const std::vector<float>& signal, const std::vector<float>& reference);

/// The share of the reference's spoken pieces (a quarter of a second each, pauses left out) that the signal carries,
/// each found near where the piece before it was: a signal that a receiver has shortened here and there, to keep its
/// delay bounded, still carries the pieces between.
double ShareOfPiecesCarried(const std::vector<float>& signal, const std::vector<float>& reference);

/// The share of a block's energy that lies at one frequency.
double ToneShare(std::span<const float> block, double frequency, int sampleRate = 48000);

std::vector<float> ReadWav(const std::filesystem::path& file);

} // namespace ViviruZI::Testing
