#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

/// The engine's microphone: the system's capture devices, or a WAV file played once and then silence, or, in a run
/// without sound, a silent one that counts as granted. Main thread, but for the capture itself.
class Microphone {
public:
    /// What the program's microphone is. The runtime sets it from its options.
    static void UseFile(std::filesystem::path wav);
    static void UseSilence();
    static void UseDevices();

    /// The names of the devices that can be opened, the default first; empty when there is none.
    static std::vector<std::string> DeviceNames();
    /// The lowest and highest rate that the device takes, each 0 when it sets no bound.
    static std::pair<int, int> RatesOf(const std::string& device);

    /// Starts recording; null when the device will not start.
    static std::unique_ptr<Microphone> Open(const std::string& device, int sampleRate);

    Microphone(const Microphone&) = delete;
    Microphone& operator=(const Microphone&) = delete;
    ~Microphone();

    /// False once the system has stopped the recording, as when a headset is unplugged.
    bool IsRecording() const;
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }

    /// What was recorded since the last call, interleaved by channel.
    std::vector<float> Take();

    struct Source;

private:
    Microphone(std::unique_ptr<Source> source, int sampleRate, int channels);

    std::unique_ptr<Source> _source;
    int _sampleRate;
    int _channels;
};

} // namespace ViviruZI::Engine
