#pragma once

#include "Core/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Toolkit/Elements/Ref.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Toolkit {
class Label;
}

namespace ViviruZI::Voice {
class MicrophoneSource;
class VoskSpeechRecognizer;
} // namespace ViviruZI::Voice

namespace ViviruZI::DevTools {

/// Tries offline recognition on its own: fetches one speech model, loads it, records the microphone and shows the
/// latest partial and final results in the log, on a panel before the headset's camera and over the screen.
class VoskPhase0Harness : public Engine::Component {
public:
    struct Settings {
        std::string ModelName = "italian";
        /// Where the archives are, ending with "/".
        std::string S3BaseUrl;
        /// Empty for free recognition; otherwise the words must be in the model's vocabulary.
        std::vector<std::string> GrammarPhrases;
        int MaxAlternatives = 3;
        /// -1 silent, 0 normal.
        int VoskLogLevel = -1;
        /// The panel before the camera, so that results can be read in the headset.
        bool ShowHud = true;
        float HudDistance = 2;
        /// The models go under its "VoiceModels".
        std::filesystem::path PersistentDataPath;
    };

    explicit VoskPhase0Harness(Settings settings);
    ~VoskPhase0Harness() override;

    const std::string& Status() const { return _status; }
    const std::string& LastPartial() const { return _lastPartial; }
    const std::string& LastFinal() const { return _lastFinal; }
    /// True once a step has failed; the status says which and why.
    bool HasFailed() const { return _hasFailed; }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Fail(const std::string& what);
    Task<> RunAsync();
    Task<> PrepareModelAsync();
    void TryBuildHud();
    void BuildOverlay();

    Settings _settings;
    std::string _status = "starting";
    std::string _lastPartial;
    std::string _lastFinal;
    bool _hasFailed = false;
    std::optional<std::filesystem::path> _modelPath;
    std::shared_ptr<Voice::VoskSpeechRecognizer> _recognizer;
    Engine::Handle<Engine::Node> _micNode;
    Engine::Handle<Voice::MicrophoneSource> _mic;
    Engine::Handle<Engine::Node> _hudCanvas;
    Toolkit::Ref<Toolkit::Label> _hudText;
    Engine::Handle<Engine::Node> _overlay;
    std::vector<Toolkit::Ref<Toolkit::Label>> _overlayLines;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::DevTools
