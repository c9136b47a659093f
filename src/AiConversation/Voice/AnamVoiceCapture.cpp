/*
 * Opens a voice recorder in steps, reads it without keeping samples between calls, and puts the
 * device back afterwards. Open builds the object and runs OpenSteps, which changes the audio mode,
 * picks a rate, attaches the effects and starts recording. Each step that took hold leaves a flag
 * behind, and Dispose undoes just what the flags name. A capture that fails halfway is therefore
 * cleaned up by its own destructor.
 */
#include "AiConversation/Voice/AnamVoiceCapture.h"

#include "AiConversation/LogCategories.h"
#include "Core/Log.h"
#include "Engine/Device/Android/IAndroidVoiceRecorder.h"

#include <cmath>

namespace ViviruZI::AiConversation {

using Engine::AudioEffect;

AnamVoiceCapture::AnamVoiceCapture(std::shared_ptr<Engine::IAndroidVoiceRecorder> recorder)
    : _recorder(std::move(recorder))
{
}

AnamVoiceCapture::~AnamVoiceCapture()
{
    Dispose();
}

std::unique_ptr<AnamVoiceCapture> AnamVoiceCapture::Open(std::shared_ptr<Engine::IAndroidVoiceRecorder> recorder)
{
    if (!recorder)
        return nullptr;
    // The object owns the recorder before any step runs, so leaving with null below destroys it,
    // and Dispose then takes back the steps already done.
    std::unique_ptr<AnamVoiceCapture> capture(new AnamVoiceCapture(std::move(recorder)));
    bool opened = false;
    try {
        opened = capture->OpenSteps();
    } catch (const std::exception& error) {
        Log::Warning(Logs::Anam, "voice capture could not open ({}) — falling back to Vantor's microphone",
                     error.what());
    }
    if (!opened)
        return nullptr;
    return capture;
}

void AnamVoiceCapture::EnterCommunicationMode()
{
    try {
        // Read before the first change, since Dispose puts these two values back.
        _savedMode = _recorder->Mode();
        _savedSpeakerphone = _recorder->IsSpeakerphoneOn();
        _recorder->SetMode(Engine::IAndroidVoiceRecorder::ModeInCommunication);
        _recorder->SetSpeakerphoneOn(true);
        _modeChanged = true;
    } catch (const std::exception& error) {
        Log::Warning(Logs::Anam, "could not enter communication mode: {}", error.what());
    }
}

bool AnamVoiceCapture::OpenSteps()
{
    // A failure in here is only logged, so the recorder is still tried in whatever mode the device
    // is in.
    EnterCommunicationMode();
    _sampleRate = PreferredRate;
    int least = _recorder->MinBufferSize(_sampleRate);
    // A result of zero or less means the rate is refused; the fallback rate is then asked for its
    // own minimum, because the two differ.
    if (least <= 0) {
        _sampleRate = FallbackRate;
        least = _recorder->MinBufferSize(_sampleRate);
    }
    if (least < 1) {
        Log::Warning(Logs::Anam, "AudioRecord refuses both 48 kHz and 16 kHz — falling back to Vantor's microphone");
        return false;
    }
    // At 48000 Hz a frame is 960 samples, at 16000 Hz it is 320; never less than one, so Read
    // always has something to ask for.
    _frameSamples = std::max(1, static_cast<int>(std::nearbyint(_sampleRate * FrameSeconds)));
    // Samples take two bytes, so eight bytes per frame sample hold four frames: 7680 bytes at
    // 48000 Hz, or more when the recorder's minimum is higher.
    const int bufferBytes = std::max(least, 8 * _frameSamples);
    if (!_recorder->Open(_sampleRate, bufferBytes)) {
        Log::Warning(Logs::Anam, "AudioRecord did not initialise — permission refused, or the source is busy");
        return false;
    }
    AttachEffects();
    // The flag lets Read through and tells Dispose to call Stop; when the start is refused it
    // stays false and the recorder is only released.
    if (!(_recording = _recorder->StartRecording())) {
        Log::Warning(Logs::Anam, "AudioRecord would not start recording");
        return false;
    }
    // Read takes its view from this buffer, up to a whole frame, so it must have its size before
    // the first Read.
    _frame.assign(static_cast<size_t>(_frameSamples), 0);
    Log::Info(
        Logs::Anam, "voice capture open: {} Hz, {} samples/frame, buffer {} B, echo canceller {}, noise suppressor {}",
        _sampleRate, _frameSamples, bufferBytes, _echoCancellerOn ? "ON" : "off", _noiseSuppressorOn ? "ON" : "off");
    return true;
}

void AnamVoiceCapture::AttachEffects()
{
    // An effect can be attached yet not enabled: an empty state means nothing is held, false means
    // held but off. Dispose goes by held, the log and the getters by enabled. An exception leaves
    // both false, and the capture goes on without that effect.
    const auto attach = [this](AudioEffect effect, const char* name, bool& held, bool& enabled) {
        try {
            auto state = _recorder->AttachEffect(effect);
            held = state.has_value();
            enabled = state.value_or(false);
        } catch (const std::exception& error) {
            Log::Warning(Logs::Anam, "{} refused: {}", name, error.what());
        }
    };
    attach(AudioEffect::AcousticEchoCanceler, "android.media.audiofx.AcousticEchoCanceler", _echoCanceller,
           _echoCancellerOn);
    attach(AudioEffect::NoiseSuppressor, "android.media.audiofx.NoiseSuppressor", _noiseSuppressor, _noiseSuppressorOn);
}

int AnamVoiceCapture::Read(std::span<float> samples)
{
    if (samples.empty() || !_recording)
        return 0;
    size_t end = 0;
    try {
        for (int pass = 0; pass < MaxReadsPerPoll; ++pass) {
            // The last request shrinks to the room left: 2000 samples at 960 a frame are asked for
            // as 960, 960 and 80.
            const int want =
                static_cast<int>(std::min<size_t>(static_cast<size_t>(_frameSamples), samples.size() - end));
            if (want < 1)
                break;
            const int got = _recorder->Read(std::span(_frame).first(static_cast<size_t>(want)));
            if (got < 1)
                break;
            const int taken = std::min(got, want);
            // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
            for (int i = 0; i < taken; ++i)
                samples[end++] = static_cast<float>(_frame[static_cast<size_t>(i)]) / 32768.0f;
            // A short read means that the recorder has no more for now, so the next poll takes the
            // rest.
            if (got < want)
                break;
        }
    } catch (const std::exception& error) {
        Log::Warning(Logs::Anam, "the voice capture read failed: {}", error.what());
    }
    // After an exception this still counts the samples converted by earlier passes, so they are
    // not lost.
    return static_cast<int>(end);
}

void AnamVoiceCapture::Dispose()
{
    if (!_recorder)
        return;
    // Each step is shielded on its own, so that one failure does not skip the later ones, and no
    // std::exception leaves the destructor.
    const auto quietly = [](auto&& call) {
        try {
            call();
        } catch (const std::exception&) {
        }
    };
    if (std::exchange(_echoCanceller, false))
        quietly([&] { _recorder->ReleaseEffect(AudioEffect::AcousticEchoCanceler); });
    if (std::exchange(_noiseSuppressor, false))
        quietly([&] { _recorder->ReleaseEffect(AudioEffect::NoiseSuppressor); });
    if (std::exchange(_recording, false))
        quietly([&] { _recorder->Stop(); });
    quietly([&] { _recorder->Release(); });
    if (std::exchange(_modeChanged, false))
        quietly([&] {
            _recorder->SetMode(_savedMode);
            _recorder->SetSpeakerphoneOn(_savedSpeakerphone);
        });
    // An empty recorder makes a repeated call return at the top; Read is already stopped by the
    // cleared recording flag.
    _recorder.reset();
}

} // namespace ViviruZI::AiConversation
