#include "AppConfig/RuntimeSettingsLoader.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Scene/Node.h"
#include "Tool.h"
#include "Voice/Harness/VoskPhase0Harness.h"
#include "Voice/Models/VoiceFeatureInstaller.h"

namespace ViviruZI::DevTools {
namespace {

/// Fetches one speech model, loads it and shows what the microphone's speech is recognised as.
class Speech : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddOption("--model", _settings.ModelName, "The model's name, such as english_small");
        commandLine.AddOption("--base-url", _baseUrl, "The folder of the model archives; the settings' by default");
        commandLine.AddOption("--wav", _wav, "A WAV file to recognise, in place of the microphone");
    }

    void Start(const Script::LaunchOptions& options) override
    {
        if (_baseUrl.empty()) {
            const auto settings = AppConfig::RuntimeSettingsLoader::Load(
                options.SettingsFile.empty() ? AppConfig::RuntimeSettingsLoader::DefaultPath() : options.SettingsFile);
            if (!settings.IsSuccess)
                throw Script::UsageError(settings.Error);
            const auto server = options.ServerUrl.empty() ? settings.Value.ServerURL : options.ServerUrl;
            _baseUrl = Voice::VoiceFeatureInstaller::ResolveBaseUrl(settings.Value.VoiceModelsURL, server);
        } else if (!_baseUrl.ends_with('/')) {
            _baseUrl += '/';
        }
        if (!_wav.empty()) {
            if (!std::filesystem::is_regular_file(_wav))
                throw Script::UsageError(fmt::format("--wav names no file: '{}'", _wav));
            Engine::Microphone::UseFile(std::filesystem::absolute(_wav));
        }
        _settings.S3BaseUrl = _baseUrl;
        _settings.PersistentDataPath = options.Runtime.DataRoot;
        Engine::Node::Create("VoskPhase0").Add<Voice::VoskPhase0Harness>(_settings);
    }

private:
    Voice::VoskPhase0Harness::Settings _settings;
    std::string _baseUrl;
    std::string _wav;
};

const RegisterTool<Speech> registration("speech", "Downloads a speech model and shows what the microphone says");

} // namespace
} // namespace ViviruZI::DevTools
