#include "AiConversation/Voice/AnamMicrophone.h"

#include "AiConversation/LogCategories.h"
#include "AiConversation/Voice/AnamVoiceCapture.h"
#include "AiConversation/Voice/AnamVoiceIO.h"
#include "AiConversation/Voice/MicrophonePump.h"
#include "Core/Log.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Device/Device.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"

namespace ViviruZI::AiConversation {

AnamMicrophone::AnamMicrophone() = default;

AnamMicrophone::~AnamMicrophone() = default;

int AnamMicrophone::SupportedRate(int minimum, int maximum)
{
    const auto holds = [&](int rate) { return (minimum == 0 || minimum <= rate) && (maximum == 0 || maximum >= rate); };
    if (minimum == 0 && maximum == 0)
        return PreferredSampleRate;
    if (holds(PreferredSampleRate))
        return PreferredSampleRate;
    if ((minimum == 0 || minimum <= FallbackSampleRate) && maximum >= FallbackSampleRate)
        return FallbackSampleRate;
    return maximum > 0 ? maximum : PreferredSampleRate;
}

void AnamMicrophone::Begin(Receiver receiver)
{
    if (_capturing)
        return;
    if (Engine::Runtime::Exists()) {
        auto& android = Engine::Device::Current().Android();
        // Not waited for: the recorder is tried at once, and the engine's microphone after it.
        if (android.Permissions && !android.Permissions->IsGranted(Engine::RecordAudioPermission)) {
            android.Permissions->Request(Engine::RecordAudioPermission, [](Engine::PermissionAnswer) {});
            Log::Warning(Logs::Anam, "the microphone permission was not granted yet — asking for it now");
        }
        if (BeginWithUnit())
            return;
        _voice = AnamVoiceCapture::Open(android.VoiceRecorder);
    }
    if (_voice) {
        _sampleRate = _voice->SampleRate();
        _echoCancelled = _voice->EchoCancellerOn();
        _noiseSuppressed = _voice->NoiseSuppressorOn();
        _voiceBuffer.assign(static_cast<size_t>(std::max(1, _sampleRate / 10)), 0.0f);
        _capturing = true;
        return;
    }
    auto devices = Engine::Microphone::DeviceNames();
    if (devices.empty()) {
        Log::Warning(Logs::Anam, "no microphone device — the avatar will not hear anything");
        return;
    }
    _deviceName = devices.front();
    auto [minimum, maximum] = Engine::Microphone::RatesOf(_deviceName);
    _device = Engine::Microphone::Open(_deviceName, SupportedRate(minimum, maximum));
    if (!_device) {
        Log::Error(Logs::Anam, "the microphone '{}' would not start", _deviceName);
        return;
    }
    _sampleRate = _device->SampleRate();
    _sawRecording = false;
    _capturing = true;
    Log::Info(Logs::Anam, "microphone '{}' at {} Hz, {} ch", _deviceName, _sampleRate, _device->Channels());
    if ((_receiver = std::move(receiver)))
        _pump = std::make_unique<MicrophonePump>(PumpPeriod, [this] { Pump(); });
}

bool AnamMicrophone::BeginWithUnit()
{
    if (!AnamVoiceIO::Start(PreferredSampleRate))
        return false;
    _cancellingUnit = true;
    _sampleRate = PreferredSampleRate;
    _cancellingUnitBuffer.assign(static_cast<size_t>(std::max(1, _sampleRate / 50)), 0.0f);
    _nextCancellingUnitRestart = 0;
    _echoCancelled = AnamVoiceIO::EchoCancelled();
    _capturing = true;
    Log::Info(Logs::Anam, "voice-processing unit at {} Hz, echo canceller {}, gain control {}", _sampleRate,
              _echoCancelled ? "ON" : "off", AnamVoiceIO::GainControl() ? "ON" : "off");
    return true;
}

void AnamMicrophone::End()
{
    if (!_capturing)
        return;
    if (_cancellingUnit) {
        AnamVoiceIO::Stop();
        _cancellingUnitBuffer.clear();
        _cancellingUnit = false;
        _echoCancelled = false;
        _noiseSuppressed = false;
    }
    if (auto voice = std::move(_voice)) {
        voice->Dispose();
        _voiceBuffer.clear();
        _echoCancelled = false;
        _noiseSuppressed = false;
    }
    _pump.reset();
    _receiver = nullptr;
    _device.reset();
    _capturing = false;
}

bool AnamMicrophone::IsLive() const
{
    if (_voice)
        return true;
    if (_cancellingUnit)
        return AnamVoiceIO::IsRunning();
    return _device && !_deviceName.empty() && _device->IsRecording();
}

void AnamMicrophone::OnDisable()
{
    End();
}

void AnamMicrophone::PollUnit()
{
    if (!AnamVoiceIO::IsRunning()) {
        double now = Engine::Time::UnscaledTime();
        if (now < _nextCancellingUnitRestart)
            return;
        ++_restarts;
        _nextCancellingUnitRestart = now + UnitRestartSeconds;
        bool took = AnamVoiceIO::Restart();
        Log::Warning(Logs::Anam, "the voice-processing unit had stopped — restart {} {}", _restarts,
                     took ? "took" : "did NOT take");
        return;
    }
    for (int read = 0; read < MaxUnitReadsPerPoll && _cancellingUnit; ++read) {
        int count = AnamVoiceIO::ReadCapture(_cancellingUnitBuffer);
        if (count < 1)
            return;
        std::vector<float> samples(_cancellingUnitBuffer.begin(), _cancellingUnitBuffer.begin() + count);
        FrameCaptured.Raise(samples, _sampleRate);
        if (static_cast<size_t>(count) < _cancellingUnitBuffer.size())
            return;
    }
}

void AnamMicrophone::Update()
{
    if (_capturing && _cancellingUnit) {
        PollUnit();
        return;
    }
    if (_capturing && _voice) {
        if (int count = _voice->Read(_voiceBuffer); count > 0) {
            std::vector<float> samples(_voiceBuffer.begin(), _voiceBuffer.begin() + count);
            FrameCaptured.Raise(samples, _sampleRate);
        }
        return;
    }
    if (!_capturing || !_device)
        return;
    std::vector<float> samples;
    {
        std::lock_guard lock(_deviceLock);
        if (!KeepDeviceRecording() || _pump)
            return;
        samples = TakeFromDevice();
    }
    if (!samples.empty())
        FrameCaptured.Raise(samples, _sampleRate);
}

void AnamMicrophone::Pump()
{
    std::vector<float> samples;
    {
        std::lock_guard lock(_deviceLock);
        if (_device)
            samples = TakeFromDevice();
    }
    if (!samples.empty())
        _receiver(samples, _sampleRate);
}

bool AnamMicrophone::KeepDeviceRecording()
{
    if (_device->IsRecording()) {
        _sawRecording = true;
        return true;
    }
    if (!_sawRecording)
        return true;
    Log::Warning(Logs::Anam, "the system stopped the recording — putting it back (restart {})", ++_restarts);
    _device = Engine::Microphone::Open(_deviceName, _sampleRate);
    _sawRecording = false;
    if (!_device) {
        Log::Error(Logs::Anam, "the microphone would not restart");
        _capturing = false;
    }
    return false;
}

std::vector<float> AnamMicrophone::TakeFromDevice()
{
    auto recorded = _device->Take();
    const int channels = _device->Channels();
    if (recorded.size() < static_cast<size_t>(channels) || channels < 1)
        return {};
    std::vector<float> samples(recorded.size() / static_cast<size_t>(channels));
    for (size_t frame = 0; frame < samples.size(); ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += recorded[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
        samples[frame] = sum / static_cast<float>(channels);
    }
    return samples;
}

} // namespace ViviruZI::AiConversation
