/*
 * Wires the speech harness into the tool runner. The options fill the settings, Start settles the
 * archive folder and puts the harness on a new node, and from then on the harness works by itself.
 * The tool only watches it on every update and turns a failure into the exit status.
 */
#include "AppConfig/RuntimeSettingsLoader.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Node.h"
#include "Tool.h"
#include "Voice/Models/VoiceFeatureInstaller.h"
#include "VoskPhase0Harness.h"

namespace ViviruZI::DevTools {
namespace {

/// Fetches one speech model, loads it and shows what the microphone's speech is recognised as.
class Speech : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddOption("--model", "NAME", _settings.ModelName,
                              "The model's name, such as english_small; italian by default");
        commandLine.AddOption("--base-url", "URL", _baseUrl,
                              "The folder of the model archives; by default the settings' beside --server");
        commandLine.Drop({"--internal-root", "LINK"});
    }

    /// A step that fails makes the exit status 1, but the screen stays, to say why.
    bool GivesVerdict() const override { return false; }

    void Start(const Script::LaunchOptions& options) override
    {
        // An address given on the command line wins, and then the settings file is not read at
        // all, so a bad file cannot stop the run.
        if (_baseUrl.empty()) {
            const auto settings = AppConfig::RuntimeSettingsLoader::Load(
                options.SettingsFile.empty() ? AppConfig::RuntimeSettingsLoader::DefaultPath() : options.SettingsFile);
            if (!settings.IsSuccess)
                throw Script::UsageError(settings.Error);
            const auto server = options.ServerUrl.empty() ? settings.Value.ServerURL : options.ServerUrl;
            _baseUrl = Voice::VoiceFeatureInstaller::ResolveBaseUrl(settings.Value.VoiceModelsURL, server);
        } else if (!_baseUrl.ends_with('/')) {
            // The harness joins folder, name and ".zip" without a separator: "models" must become
            // "models/" to give "models/italian.zip".
            _baseUrl += '/';
        }
        _settings.S3BaseUrl = _baseUrl;
        _settings.PersistentDataPath = options.Runtime.DataRoot;
        _harness = Engine::Node::Create("VoskPhase0").Add<VoskPhase0Harness>(_settings);
        // The handle is tested first because the harness may be gone before the subscription is.
        // Fail runs again on each update after a failure, which is harmless: it sets a verdict
        // only where there is none.
        _watching = Engine::Runtime::Current().OnUpdate.Subscribe([this] {
            if (_harness && _harness->HasFailed())
                Fail();
        });
    }

private:
    VoskPhase0Harness::Settings _settings;
    std::string _baseUrl;
    Engine::Handle<VoskPhase0Harness> _harness;
    Subscription _watching;
};

const RegisterTool<Speech> registration("speech", "Downloads a speech model and shows what the microphone says");

} // namespace
} // namespace ViviruZI::DevTools
