/*
 * Finds a microphone source, opens it off the main thread and delivers what it hears as blocks of
 * mono samples. `Begin` has `OpenSource` try the sources on a worker, then `Take` moves the result
 * into the component; from there `Update` polls it each frame, or a pump reads the engine's device
 * on its own thread. `_opening` and `_capturing` tell the two stages apart, and `End` undoes
 * whichever is under way. `SourceLock` keeps openings and closings on workers apart, while
 * `_deviceLock` keeps the pump from reading a device that `Update` is replacing.
 */
#include "AiConversation/Voice/AnamMicrophone.h"

#include "AiConversation/CallClock.h"
#include "AiConversation/LogCategories.h"
#include "AiConversation/Voice/AnamVoiceCapture.h"
#include "AiConversation/Voice/AnamVoiceIO.h"
#include "AiConversation/Voice/MicrophonePump.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Log.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Device/Device.h"
#include "Engine/Runtime/Runtime.h"

namespace ViviruZI::AiConversation {

AnamMicrophone::AnamMicrophone() = default;

AnamMicrophone::~AnamMicrophone() = default;

// The preferred rate wins if the range holds it, then the fallback, then the device's maximum. A
// range of 8000 to 44100 gives 16000, while a device fixed at 44100 holds neither and gives 44100.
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

namespace {

/// One source of sound is opened or closed at a time: a microphone given up while it opened closes what it opened
/// before the next one opens, and the next finds the device free.
std::mutex& SourceLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// Owns an opened source on its way from the worker to the component. `OpenSource` stops at the
// first that opens, so at most one of the three is set.
struct AnamMicrophone::Opened {
    bool Unit = false;
    std::unique_ptr<AnamVoiceCapture> Voice;
    std::unique_ptr<Engine::Microphone> Device;
    std::string DeviceName;

    Opened() = default;
    // `Unit` is a plain flag for something run through static calls, so the move must clear it in
    // the source. Copied and left true, it would make the moved-from object's destructor stop the
    // unit that the new owner is using.
    Opened(Opened&& other) noexcept
        : Unit(std::exchange(other.Unit, false)),
          Voice(std::move(other.Voice)),
          Device(std::move(other.Device)),
          DeviceName(std::move(other.DeviceName))
    {
    }
    Opened& operator=(Opened&&) = delete;
    /// What nobody took goes back as it was.
    ~Opened() { Close(); }

    // Each handle is emptied as it is closed, so a second call, such as the destructor's after an
    // explicit one, does nothing.
    void Close()
    {
        if (std::exchange(Unit, false))
            AnamVoiceIO::Stop();
        if (auto voice = std::move(Voice))
            voice->Dispose();
        Device.reset();
    }
};

Task<> AnamMicrophone::Begin(Receiver receiver)
{
    // Both flags are needed: `_capturing` stays false until `Take`, so by itself it would let a
    // second opening start during the first.
    if (_capturing || _opening)
        co_return;
    // Keeps the component alive across the wait, while the token tells whether it was destroyed
    // meanwhile.
    auto self = shared_from_this();
    auto token = DestroyToken();
    std::shared_ptr<Engine::IAndroidVoiceRecorder> recorder;
    if (Engine::Runtime::Exists()) {
        auto& android = Engine::Device::Current().Android();
        // Not waited for: the recorder is tried at once, and the engine's microphone after it.
        if (android.Permissions && !android.Permissions->IsGranted(Engine::RecordAudioPermission)) {
            android.Permissions->Request(Engine::RecordAudioPermission, [](Engine::PermissionAnswer) {});
            Log::Warning(Logs::Anam, "the microphone permission was not granted yet — asking for it now");
        }
        recorder = android.VoiceRecorder;
    }
    // Each opening has a flag of its own. After `End` and another `Begin`, `_givenUp` belongs to
    // the newer opening, while this coroutine still reads the one it was started with.
    auto givenUp = _givenUp = std::make_shared<std::atomic<bool>>(false);
    _opening = true;
    // The worker gets the recorder and the flag but not the component, whose fields stay with the
    // main thread.
    auto opened = co_await RunOnWorker([recorder, givenUp] { return OpenSource(recorder, givenUp); });
    if (*givenUp || token.IsCancellationRequested()) {
        // Given up after the worker had looked: closed on a worker too, for a device may take a while to close.
        RunOnWorker([held = std::make_shared<Opened>(std::move(opened))] {
            // Waits until no other source is being opened or closed. The move has emptied
            // `opened`, so the coroutine's own copy closes nothing when it ends.
            std::lock_guard lock(SourceLock());
            held->Close();
        }).Forget();
        // Leaves `_opening` alone: `End` has already cleared it, and a newer `Begin` may have set
        // it again.
        co_return;
    }
    // Cleared whether or not a source was found. If none was, `_capturing` stays false too and
    // `Begin` may be called again.
    _opening = false;
    Take(opened, std::move(receiver));
}

AnamMicrophone::Opened AnamMicrophone::OpenSource(std::shared_ptr<Engine::IAndroidVoiceRecorder> recorder,
                                                  std::shared_ptr<const std::atomic<bool>> givenUp)
{
    // Held for the whole opening, however long that takes. The flag is read after it, since the
    // opening may have been given up while waiting here.
    std::lock_guard lock(SourceLock());
    Opened opened;
    if (*givenUp)
        return opened;
    // Tries the sources in order of preference and stops at the first that opens. Without a
    // running engine the platform's two are passed over and only the device list is asked.
    const auto found = [&] {
        if (Engine::Runtime::Exists()) {
            if ((opened.Unit = AnamVoiceIO::Start(PreferredSampleRate)))
                return true;
            if ((opened.Voice = AnamVoiceCapture::Open(recorder)))
                return true;
        }
        auto devices = Engine::Microphone::DeviceNames();
        if (devices.empty()) {
            Log::Warning(Logs::Anam, "no microphone device — the avatar will not hear anything");
            return false;
        }
        // The first device listed is used, at a rate fitted to its range.
        opened.DeviceName = devices.front();
        auto [minimum, maximum] = Engine::Microphone::RatesOf(opened.DeviceName);
        opened.Device = Engine::Microphone::Open(opened.DeviceName, SupportedRate(minimum, maximum));
        if (!opened.Device)
            Log::Error(Logs::Anam, "the microphone '{}' would not start", opened.DeviceName);
        return opened.Device != nullptr;
    }();
    // Given up while it opened: closed before anything else opens.
    if (found && *givenUp)
        opened.Close();
    // An opening given up after the last look at the flag is still caught, by `Begin` when it
    // resumes.
    return opened;
}

void AnamMicrophone::Take(Opened& opened, Receiver receiver)
{
    if (opened.Unit) {
        // The component answers for the unit from here on; left set, the flag would have the
        // destructor of `opened` stop it.
        opened.Unit = false;
        TakeUnit();
        return;
    }
    if ((_voice = std::move(opened.Voice))) {
        _sampleRate = _voice->SampleRate();
        _echoCancelled = _voice->EchoCancellerOn();
        _noiseSuppressed = _voice->NoiseSuppressorOn();
        // Room for 100 ms, or 4800 samples at 48000 Hz. `Update` reads it once a frame.
        _voiceBuffer.assign(static_cast<size_t>(std::max(1, _sampleRate / 10)), 0.0f);
        _capturing = true;
        return;
    }
    if (!opened.Device)
        return;
    _deviceName = std::move(opened.DeviceName);
    _device = std::move(opened.Device);
    _sampleRate = _device->SampleRate();
    // The device may not report recording at once, so a stop counts only after it has been seen
    // running.
    _sawRecording = false;
    _capturing = true;
    Log::Info(Logs::Anam, "microphone '{}' at {} Hz, {} ch", _deviceName, _sampleRate, _device->Channels());
    // The receiver, the device and the rate are all in place before the pump starts, because its
    // thread uses them from the first call.
    if ((_receiver = std::move(receiver)))
        _pump = std::make_unique<MicrophonePump>(PumpPeriod, [this] { Pump(); });
}

void AnamMicrophone::TakeUnit()
{
    _cancellingUnit = true;
    _sampleRate = PreferredSampleRate;
    // One read holds 20 ms: 48000 / 50 = 960 samples.
    _cancellingUnitBuffer.assign(static_cast<size_t>(std::max(1, _sampleRate / 50)), 0.0f);
    // Clears a pause left by an earlier capture, so that it does not delay the first restart of
    // this one.
    _nextCancellingUnitRestart = {};
    _echoCancelled = AnamVoiceIO::EchoCancelled();
    _capturing = true;
    Log::Info(Logs::Anam, "voice-processing unit at {} Hz, echo canceller {}, gain control {}", _sampleRate,
              _echoCancelled ? "ON" : "off", AnamVoiceIO::GainControl() ? "ON" : "off");
}

void AnamMicrophone::End()
{
    // An opening on its way has nothing to close here yet. The flag tells the worker and the
    // waiting `Begin` to do it.
    if (std::exchange(_opening, false))
        *_givenUp = true;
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
    // The order matters. `Pump` calls `_receiver` and reads `_device`, so its thread has to be
    // gone before either is cleared. `_deviceLock` is not taken here, since a pump waiting for it
    // could then not finish.
    _pump.reset();
    _receiver = nullptr;
    _device.reset();
    // `_restarts` is not reset, so it counts over the component's whole life and not for one
    // capture.
    _capturing = false;
}

// Asks more than `_capturing` does: the unit and the device can stop by themselves while a capture
// is on. The platform's recorder counts as live for as long as it is held.
bool AnamMicrophone::IsLive() const
{
    if (_voice)
        return true;
    if (_cancellingUnit)
        return AnamVoiceIO::IsRunning();
    return _device && !_deviceName.empty() && _device->IsRecording();
}

// Gives up an opening as well as a capture. Enabling the component again does not resume it; that
// takes another `Begin`.
void AnamMicrophone::OnDisable()
{
    End();
}

void AnamMicrophone::PollUnit()
{
    if (!AnamVoiceIO::IsRunning()) {
        const auto now = CallTime();
        if (now < _nextCancellingUnitRestart)
            return;
        ++_restarts;
        // Set before the attempt, so that a failed restart waits as well: after a try at 10.0 s
        // the next comes no earlier than 11.0 s.
        _nextCancellingUnitRestart = now + UnitRestartPause;
        bool took = AnamVoiceIO::Restart();
        Log::Warning(Logs::Anam, "the voice-processing unit had stopped — restart {} {}", _restarts,
                     took ? "took" : "did NOT take");
        return;
    }
    // Drains what has gathered since the last frame, up to 8 * 20 = 160 ms, so a 100 ms frame's
    // five blocks go out together. `_cancellingUnit` is looked at again on each turn because a
    // handler of `FrameCaptured` may call `End`, which empties the buffer.
    for (int read = 0; read < MaxUnitReadsPerPoll && _cancellingUnit; ++read) {
        int count = AnamVoiceIO::ReadCapture(_cancellingUnitBuffer);
        if (count < 1)
            return;
        std::vector<float> samples(_cancellingUnitBuffer.begin(), _cancellingUnitBuffer.begin() + count);
        FrameCaptured.Raise(samples, _sampleRate);
        // A read that did not fill the buffer, say 400 of 960, has taken all there was.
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
        // The device is checked first in either mode, so a stopped recording is put back even when
        // the pump does the reading. With a pump, that check is all this method does for the
        // device.
        if (!KeepDeviceRecording() || _pump)
            return;
        samples = TakeFromDevice();
    }
    if (!samples.empty())
        FrameCaptured.Raise(samples, _sampleRate);
}

// Runs on the pump's thread. The lock covers only the reading: the receiver is called after it is
// released, so a slow one does not hold up `Update`.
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

// Returns false whenever it had to reopen the device, even if that worked, so the caller takes
// nothing in that frame.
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
    // The reopened device has to be seen recording before another stop counts; otherwise a slow
    // start would have it reopened every frame.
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
    // Less than one whole frame gives nothing, and a channel count below 1 is turned away before
    // the division.
    if (recorded.size() < static_cast<size_t>(channels) || channels < 1)
        return {};
    // Samples short of a whole frame at the end are dropped: 7 samples in two channels make 3
    // frames.
    std::vector<float> samples(recorded.size() / static_cast<size_t>(channels));
    for (size_t frame = 0; frame < samples.size(); ++frame) {
        float sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += recorded[frame * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
        // The mean and not the sum keeps the result within the range of the input: 0.9 and 0.7
        // give 0.8, where their sum of 1.6 would leave [-1, 1].
        samples[frame] = sum / static_cast<float>(channels);
    }
    return samples;
}

} // namespace ViviruZI::AiConversation
