/*
 * Keeps one device unit in static state and forwards every operation to it, giving false, zero or
 * nothing while none is started. Each operation takes its own shared pointer through Unit, so the
 * unit outlives a call on the audio thread even when Stop clears the stored one meanwhile.
 */
#include "AiConversation/Voice/AnamVoiceIO.h"

#include "Engine/Audio/IVoiceProcessingUnit.h"
#include "Engine/Device/Device.h"
#include "Engine/Runtime/Runtime.h"

namespace ViviruZI::AiConversation {

std::shared_ptr<Engine::IVoiceProcessingUnit> AnamVoiceIO::Unit()
{
    return _started ? _unit.load() : nullptr;
}

bool AnamVoiceIO::Start(int sampleRate)
{
    // A second Start without a Stop between also gives false, and leaves the running unit alone.
    if (_started || !Engine::Runtime::Exists())
        return false;
    auto unit = Engine::Device::Current().VoiceProcessing();
    if (!unit || !unit->Start(sampleRate))
        return false;
    // Stored before the flag is raised, so a thread that sees the flag also finds the unit.
    _unit = unit;
    _started = true;
    return true;
}

void AnamVoiceIO::Stop()
{
    if (auto unit = Unit())
        unit->Stop();
    _started = false;
    _unit = std::shared_ptr<Engine::IVoiceProcessingUnit>();
}

bool AnamVoiceIO::IsRunning()
{
    auto unit = Unit();
    return unit && unit->IsRunning();
}

bool AnamVoiceIO::Restart()
{
    auto unit = Unit();
    return unit && unit->Restart();
}

bool AnamVoiceIO::EchoCancelled()
{
    auto unit = Unit();
    return unit && unit->EchoCancelled();
}

bool AnamVoiceIO::GainControl()
{
    auto unit = Unit();
    return unit && unit->GainControl();
}

int AnamVoiceIO::ReadCapture(std::span<float> samples)
{
    auto unit = Unit();
    return unit && !samples.empty() ? unit->ReadCapture(samples) : 0;
}

int AnamVoiceIO::WritePlayback(std::span<float> samples, int channels, int sampleRate)
{
    auto unit = Unit();
    return unit && !samples.empty() ? unit->WritePlayback(samples, channels, sampleRate) : 0;
}

} // namespace ViviruZI::AiConversation
