/*
 * Takes one model from archive to live recognition in a single coroutine: RunAsync has
 * PrepareModelAsync find or fetch the model, loads it into the recognizer, then feeds it the
 * microphone's frames. The steps and the recognizer's events only write to _status, _lastPartial
 * and _lastFinal. Update copies these to the overlay and the camera panel on each frame, so no
 * step touches a label itself. OnDestroy takes the chain apart from the microphone onwards.
 */
#include "VoskPhase0Harness.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Http/HttpTransport.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Node.h"
#include "LogCategories.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Panels/Document.h"
#include "Voice/Models/VoiceModelStore.h"
#include "Voice/Recognition/MicrophoneSource.h"
#include "Voice/Recognition/VoskSpeechRecognizer.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

using Voice::MicrophoneSource;
using Voice::SpeechHypothesis;
using Voice::SpeechResult;
using Voice::VoiceModelStore;
using Voice::VoskSpeechRecognizer;

namespace {

using Path = std::filesystem::path;
using Toolkit::Label;

// TryBuildHud passes the inverse, 1 / 0.0016 = 625, as the world panel's scale. At 625 pixels to a
// unit, 1200 by 700 pixels cover 1.92 by 1.12 units.
constexpr float HudScale = 0.0016f;
constexpr Engine::Vec2 HudSize{1200, 700};

/// Thousands separated by commas, whatever the locale.
std::string Grouped(std::int64_t number)
{
    // Commas go in from the right, so an insertion never shifts the places still to come: 1234567
    // becomes 1234,567 and then 1,234,567. The position is signed because it falls to zero or
    // below at the end, and starts there for up to three digits.
    std::string digits = std::to_string(number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

/// "Italian" for "italian", "English" for "english_small".
std::string LanguageOf(const std::string& modelName)
{
    // Without an underscore find gives npos, and substr then takes the whole name.
    std::string language = modelName.substr(0, modelName.find('_'));
    // An empty name has no first letter to change. The cast to unsigned char is needed because
    // toupper is undefined for negative values.
    if (!language.empty())
        language[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(language[0])));
    return language;
}

} // namespace

void VoskPhase0Harness::Fail(const std::string& what)
{
    // The reason is in the log, just before.
    _status = what + " — see log";
    // Nothing here sets this back, so a poll on any later frame still sees the failure.
    _hasFailed = true;
}

VoskPhase0Harness::VoskPhase0Harness(Settings settings) : _settings(std::move(settings)) {}

VoskPhase0Harness::~VoskPhase0Harness() = default;

void VoskPhase0Harness::Start()
{
    // The overlay comes first, so that the screen can show the status from the first steps on. The
    // task is not awaited: its outcome is seen only through the status and the failure flag.
    BuildOverlay();
    RunAsync().Forget();
}

Task<> VoskPhase0Harness::RunAsync()
{
    const auto token = DestroyToken();
    VoskSpeechRecognizer::SetLogLevel(_settings.VoskLogLevel);
    co_await PrepareModelAsync();
    // PrepareModelAsync logs its own errors and returns normally, so an empty path is the only
    // sign that it failed. A cancelled download passes through here as an exception instead.
    if (!_modelPath) {
        Fail("model preparation FAILED");
        co_return;
    }

    _recognizer = std::make_shared<VoskSpeechRecognizer>(16000.0f, _settings.MaxAlternatives);
    _recognizer->SetExpectedPhrases(_settings.GrammarPhrases);
    // Both handlers capture this, which is why their subscriptions are kept and cleared in
    // OnDestroy. An empty partial still clears the shown text, but is not logged.
    _subscriptions += _recognizer->PartialRecognized().Subscribe([this](const SpeechHypothesis& partial) {
        _lastPartial = partial.Text;
        if (!partial.Text.empty())
            Log::Info(Logs::Vosk, "part   {}", partial.Text);
    });
    _subscriptions += _recognizer->FinalRecognized().Subscribe([this](const SpeechResult& result) {
        _lastFinal = result.Text;
        // A confidence of zero or less is left out of the log line.
        const auto confidence = result.Confidence > 0 ? fmt::format("  (conf {:.1f})", result.Confidence) : "";
        Log::Info(Logs::Vosk, "FINAL  {}{}", result.Text, confidence);
    });
    _status = "loading model…";
    try {
        // The token ends this wait when the component is destroyed; the load itself is given an
        // empty one.
        co_await WithCancellation(_recognizer->LoadModelAsync(*_modelPath, {}), token);
    } catch (const OperationCanceled&) {
        // Cancellation means that the component is going away, not that the model is bad, so it
        // must leave before the general handler reports it as a failure.
        throw;
    } catch (const std::exception& error) {
        Log::Error(Logs::Vosk, "model load failed: {}", error.what());
        Fail("model load FAILED");
        co_return;
    }

    auto& micNode = GetNode().CreateChild("VoskMicrophone");
    _micNode = micNode;
    _mic = micNode.Add<MicrophoneSource>();
    // The handler holds the recognizer itself and not this component, so a frame being delivered
    // always has a live recognizer. It is subscribed before Begin so that the first frames are not
    // missed.
    _subscriptions += _mic->FrameCaptured.Subscribe(
        [recognizer = _recognizer](std::span<const int16_t> samples) { recognizer->AcceptSamples(samples); });
    _mic->Begin();
    // Whether capture really began is asked afterwards, so a missing microphone ends in a status
    // and not in silence.
    if (_mic->IsCapturing()) {
        _status = "listening — speak " + LanguageOf(_settings.ModelName);
        Log::Info(Logs::Vosk, "listening…");
    } else {
        Fail("no microphone");
    }
}

Task<> VoskPhase0Harness::PrepareModelAsync()
{
    const auto token = DestroyToken();
    const Path root = _settings.PersistentDataPath / VoiceModelStore::ModelsFolder;
    const Path modelDir = root / _settings.ModelName;
    // A model unpacked by an earlier run is used as it is, without any network access.
    if (VoiceModelStore::IsExtracted(modelDir)) {
        _modelPath = modelDir;
        Log::Info(Logs::Vosk, "model already present: {}", modelDir.string());
        co_return;
    }

    const std::string url = _settings.S3BaseUrl + _settings.ModelName + ".zip";
    _status = "downloading " + _settings.ModelName + ".zip…";
    Log::Info(Logs::Vosk, "downloading {}", url);
    Files::CreateDirectories(root);
    // The archive lands beside the model folders under a name of its own, such as
    // ".italian.download", so a partial download is not taken for the model's folder.
    const Path received = root / ("." + _settings.ModelName + ".download");
    const auto progress = std::make_shared<HttpProgress>();
    const auto transport = std::make_shared<HttpTransport>();
    auto download = transport->Download({.Url = url, .File = received, .Progress = progress}, token);
    // Polling once a frame, instead of awaiting at once, lets the status show progress: 10 of 40
    // bytes give 25%. While the total is still 0 the share stays at 0, which avoids dividing by
    // zero.
    while (!download.IsCompleted()) {
        const double total = static_cast<double>(progress->TotalBytes.load());
        const double percent = total > 0 ? 100 * static_cast<double>(progress->BytesReceived.load()) / total : 0;
        _status = fmt::format("downloading {}.zip… {:.0f}%", _settings.ModelName, percent);
        co_await NextFrame(token);
    }
    try {
        // The task is already complete here; awaiting it brings out the error it may have ended
        // with.
        co_await download;
    } catch (const OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error(Logs::Vosk, "download failed: {}", error.what());
        co_return;
    }

    _status = "extracting model…";
    Log::Info(Logs::Vosk, "extracting {} bytes to {}", Grouped(static_cast<std::int64_t>(Files::Size(received))),
              root.string());
    try {
        // Unpacked beside the model's folder and moved in whole, so that a kill or a full disk leaves no half model
        // that would count as present.
        co_await RunOnWorker(
            [received, root, name = _settings.ModelName] { VoiceModelStore::Install(received, root, name); });
    } catch (const std::exception& error) {
        Log::Error(Logs::Vosk, "the model could not be unpacked, and nothing of it is kept: {}", error.what());
        // The unpacking error is already logged and is the one that matters, so a failure to
        // remove the archive is ignored.
        try {
            Files::Remove(received);
        } catch (const FileError&) {
        }
        co_return;
    }
    // Set only once the install has succeeded, since RunAsync takes a path as proof that the model
    // is ready.
    _modelPath = modelDir;
    Log::Info(Logs::Vosk, "model ready: {}", modelDir.string());
}

void VoskPhase0Harness::Update()
{
    // Tried again on each frame until there is a main camera, which may appear later than this
    // component.
    if (_settings.ShowHud && !_hudCanvas)
        TryBuildHud();
    if (_hudText) {
        _hudText->SetText(fmt::format("<b>[Vosk Fase 0]</b>  {}\n<color=#9fdcff>parziale:</color> {}\n"
                                      "<color=#7CFC00><b>FINALE:</b></color> {}",
                                      _status, _lastPartial, _lastFinal));
    }
    // The lines are addressed by position, so nothing is written until BuildOverlay has added all
    // three.
    if (_overlayLines.size() == 3) {
        _overlayLines[0]->SetText("[Vosk Phase 0] " + _status);
        _overlayLines[1]->SetText("partial: " + _lastPartial);
        _overlayLines[2]->SetText("final:   " + _lastFinal);
    }
}

void VoskPhase0Harness::TryBuildHud()
{
    auto* camera = Engine::Camera::Main();
    if (!camera)
        return;
    auto& hud = camera->GetNode().CreateChild("VoskDebugHud");
    hud.SetLocalPosition({0, 0, _settings.HudDistance});
    _hudCanvas = hud;
    auto& document = hud.Add<Toolkit::Document>(Toolkit::PanelSettings::World(1 / HudScale, HudSize), 500);
    document.SetReceivesInput(false);
    auto background = document.Root()->Add().Unpickable();
    background->SetName("bg");
    background->Style().SetSize(HudSize.x, HudSize.y).SetBackgroundColor({0, 0, 0, 0.6f}).SetPadding(30);
    _hudText = background->Add<Label>().Unpickable();
    _hudText->SetName("text");
    // Update writes bold and color tags into this label, which would otherwise show as plain text.
    _hudText->SetRichText(true);
    _hudText->Style().SetColor({1, 1, 1, 1}).SetFontSize(34);
    Log::Info(Logs::Vosk, "HUD attached to camera '{}'", camera->GetNode().Name());
}

void VoskPhase0Harness::BuildOverlay()
{
    auto& overlay = GetNode().CreateChild("VoskOverlay");
    _overlay = overlay;
    auto& document = overlay.Add<Toolkit::Document>(Toolkit::PanelSettings::Screen(), 600);
    document.SetReceivesInput(false);
    // Left, top, width and height of the status, partial and final lines, in the order Update
    // expects. Each starts 2 below the one before: 12 + 30 + 2 = 44, and 44 + 30 + 2 = 76. The
    // final result gets the largest box.
    const std::array<std::array<float, 4>, 3> boxes{{{12, 12, 900, 30}, {12, 44, 900, 30}, {12, 76, 1400, 60}}};
    for (const auto& box : boxes) {
        auto line = document.Root()->Add<Label>().Unpickable();
        line->Style()
            .SetPosition(Toolkit::Positioning::Absolute)
            .SetLeft(box[0])
            .SetTop(box[1])
            .SetWidth(box[2])
            .SetHeight(box[3])
            .SetColor({1, 1, 1, 1});
        _overlayLines.push_back(line);
    }
}

void VoskPhase0Harness::OnDestroy()
{
    // The order matters: the microphone stops first, then the handlers go, and only then is the
    // recognizer disposed, so no frame reaches a disposed recognizer and no result reaches this
    // object.
    if (_mic)
        _mic->End();
    _subscriptions.Clear();
    if (_recognizer)
        _recognizer->Dispose();
    // The panel hangs under the camera's node, not under this one, so it would outlive the
    // component if it were not destroyed here.
    if (_hudCanvas)
        _hudCanvas->Destroy();
}

} // namespace ViviruZI::DevTools
