/*
 * Replaces the speech library in tests of code that uses a recogniser. The test raises partial,
 * final and stopped events through plain calls, and subscribers run before those calls return.
 * Loading is a single task that the test completes itself, and sound is only counted.
 */
#pragma once

#include "Voice/Recognition/ISpeechRecognizer.h"

namespace ViviruZI::Testing {

/// A recogniser that hears only what the test says, at once, and has loaded when the test says so.
class ScriptedRecognizer final : public Voice::ISpeechRecognizer {
public:
    TaskCompletionSource<> Loaded;
    // Counts single samples, not blocks.
    size_t SamplesHeard = 0;

    // The text is not added to the alternatives, so a test that needs it there has to list it.
    // Each alternative gets confidence 0.5.
    void Say(const std::string& text, std::vector<std::string> alternatives = {})
    {
        Voice::SpeechResult result{.Text = text};
        for (auto& alternative : alternatives)
            result.Alternatives.push_back({std::move(alternative), 0.5f});
        _final.Raise(result);
    }
    void Murmur(const std::string& text) { _partial.Raise({text}); }
    void Fail() { _stopped.Raise(); }

    bool IsModelLoaded() const override { return Loaded.IsCompleted(); }
    // Path and token are ignored: cancelling does not end the wait, only completing Loaded does.
    Task<> LoadModelAsync(std::filesystem::path, CancellationToken) override { return Loaded.GetTask(); }
    void SetExpectedPhrases(const std::vector<std::string>&) override {}
    void AcceptSamples(std::span<const int16_t> samples) override { SamplesHeard += samples.size(); }
    void Reset() override {}
    Event<const Voice::SpeechHypothesis&>& PartialRecognized() override { return _partial; }
    Event<const Voice::SpeechResult&>& FinalRecognized() override { return _final; }
    Event<>& Stopped() override { return _stopped; }
    void Dispose() override {}

private:
    Event<const Voice::SpeechHypothesis&> _partial;
    Event<const Voice::SpeechResult&> _final;
    Event<> _stopped;
};

} // namespace ViviruZI::Testing
