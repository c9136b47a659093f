#pragma once

#include "Voice/Recognition/ISpeechRecognizer.h"

#include <memory>
#include <optional>

namespace ViviruZI::Voice {

/// The recogniser over the speech library. The model loads on a worker; recognition runs on a thread of its own,
/// "VoskSpeechRecognizer", fed by a queue of sample blocks, and its results come back through the main loop.
class VoskSpeechRecognizer final : public ISpeechRecognizer, public std::enable_shared_from_this<VoskSpeechRecognizer> {
public:
    VoskSpeechRecognizer(float sampleRate, int maxAlternatives);
    ~VoskSpeechRecognizer() override;

    /// -1 silent, 0 normal. Loads the library; a missing one is only logged.
    static void SetLogLevel(int level);
    /// The phrases as the library's grammar, ending with "[unk]" for anything else; nothing when none is left.
    static std::optional<std::string> BuildGrammar(const std::vector<std::string>& phrases);

    bool IsModelLoaded() const override { return _isModelLoaded; }
    Task<> LoadModelAsync(std::filesystem::path modelPath, CancellationToken token) override;
    void SetExpectedPhrases(const std::vector<std::string>& phrases) override;
    void AcceptSamples(std::span<const int16_t> samples) override;
    void Reset() override;

    Event<const SpeechHypothesis&>& PartialRecognized() override { return _partialRecognized; }
    Event<const SpeechResult&>& FinalRecognized() override { return _finalRecognized; }
    Event<>& Stopped() override { return _stopped; }

    void Dispose() override;

    /// Whether blocks are being taken: the model has loaded and the thread has not ended.
    /// The tests read it: a worker that has ended shows only as silence.
    bool IsRecognizing() const;

private:
    struct Shared;
    static void Work(std::shared_ptr<Shared> shared, std::weak_ptr<VoskSpeechRecognizer> owner);
    void Deliver(const std::function<void(VoskSpeechRecognizer&)>& raise);

    std::shared_ptr<Shared> _shared;
    bool _isModelLoaded = false;
    bool _isLoading = false;
    bool _isDisposed = false;
    Event<const SpeechHypothesis&> _partialRecognized;
    Event<const SpeechResult&> _finalRecognized;
    Event<> _stopped;
};

} // namespace ViviruZI::Voice
