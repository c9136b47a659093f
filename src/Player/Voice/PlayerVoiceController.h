#pragma once

#include "Core/Subscription.h"
#include "Engine/Scene/Handle.h"
#include "Player/Voice/VoiceCommand.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::inline Data {
struct PlaybackElement;
}

namespace ViviruZI::Engine {
class Node;
}

namespace ViviruZI::Voice {
class ISpeechRecognizer;
class MicrophoneSource;
struct SpeechHypothesis;
struct SpeechResult;
} // namespace ViviruZI::Voice

namespace ViviruZI::Player {

class ElementController;
class VoiceIndicatorVR;

/// Lets a trainee in a headset answer and run commands by speaking. It listens while the scene offers something to
/// say, waits until the trainee has been quiet for 0.7 s, and compares what was heard with the answers' labels and
/// the commands' phrases by edit distance. A good enough answer fires 1.5 s later, a command at once.
///
/// When voice cannot work, because the model failed to load, there is no microphone, recognition stopped, or four
/// answers in a row were not understood, it asks for gaze selection to come back.
class PlayerVoiceController {
public:
    static constexpr double MatchThreshold = 0.4;
    static constexpr float ActivationDelay = 1.5f;
    static constexpr float MatchDebounce = 0.7f;
    static constexpr int FailsBeforeGazeFallback = 4;
    static constexpr float RetryInterval = 0.15f;
    static constexpr int ActivationAttempts = 20;
    static constexpr float CommandCooldown = 0.6f;
    static constexpr int DiagnosticFrames = 90;
    static constexpr float LoudnessGain = 8;

    /// `indicator` may be null. Without a recogniser it makes the speech library's own.
    PlayerVoiceController(ElementController& elements, VoiceIndicatorVR* indicator, std::filesystem::path modelPath,
                          std::string errorText, std::shared_ptr<Voice::ISpeechRecognizer> recognizer = nullptr);
    PlayerVoiceController(const PlayerVoiceController&) = delete;
    PlayerVoiceController& operator=(const PlayerVoiceController&) = delete;
    ~PlayerVoiceController();

    /// Once a frame, after the element timeline.
    void Tick(float deltaTime);

    /// An empty list removes the context.
    void SetContextCommands(const std::string& contextId, std::vector<VoiceCommand> commands);
    void ClearContextCommands(const std::string& contextId);

    /// Called with true when gaze selection should come back, and with false when voice works again. A request that
    /// came before the handler is passed on to it at once.
    void SetGazeFallbackHandler(std::function<void(bool)> handler);

    void Dispose();

    bool IsListening() const { return _listening; }

    /// 0 when either is empty, 1 when equal, else one less the edit distance over the longer length, in characters.
    static double Similarity(std::string_view a, std::string_view b);

private:
    struct Answer {
        std::string Phrase;
        const PlaybackElement* Element = nullptr;
    };

    void OnModelLoaded(bool succeeded, const std::string& error);
    void LogDiagnostics();
    bool TickPending(float deltaTime);
    void GatherAnswers();
    void GatherCommands();
    void StartListening(std::string key);
    void StopListening();
    void OnSamples(std::span<const int16_t> samples);
    void OnFinal(const Voice::SpeechResult& result);
    void OnPartial(const Voice::SpeechHypothesis& hypothesis);
    void Match(const std::string& heard);
    /// Voice cannot work for the rest of the run: gaze selects, and the trainee is told so.
    void SwitchOff();
    void RequestGazeFallback(bool on);

    ElementController& _elements;
    VoiceIndicatorVR* _indicator;
    std::string _errorText;
    std::shared_ptr<Voice::ISpeechRecognizer> _recognizer;
    Engine::Handle<Engine::Node> _micNode;
    Engine::Handle<Voice::MicrophoneSource> _mic;
    std::function<void(bool)> _gazeFallbackRequested;

    bool _modelReady = false;
    bool _listening = false;
    int _diag = 0;
    std::string _listenKey;
    std::optional<std::string> _pendingElementId;
    float _pendingTimer = 0;
    int _pendingAttempts = 0;
    float _cooldown = 0;
    std::vector<Answer> _answers;
    std::vector<Answer> _scratch;
    float _loudness = 0;
    std::optional<std::string> _heardText;
    float _matchTimer = 0;
    std::vector<std::string> _heardCandidates;
    std::vector<std::string> _heardScratch;
    int _consecutiveFails = 0;
    bool _gazeFallbackActive = false;
    std::map<std::string, std::vector<VoiceCommand>> _contexts;
    std::vector<VoiceCommand> _commands;
    std::vector<VoiceCommand> _cmdScratch;
    Subscriptions _subscriptions;
    Subscription _loading;
};

} // namespace ViviruZI::Player
