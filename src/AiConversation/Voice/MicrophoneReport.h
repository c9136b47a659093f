#pragma once

#include "Core/Time/Clock.h"

#include <optional>
#include <string>

namespace ViviruZI::AiConversation {

/// What the microphone sent over one conversation: the window of the last few seconds that the echo check reports,
/// and the conversation's running figures that its summary carries.
class MicrophoneReport {
public:
    explicit MicrophoneReport(Duration period) : _period(period) {}

    struct Window {
        int Frames = 0;
        int Clipped = 0;
        /// The loudest frame while the avatar was audible, and while it was not.
        float Talking = 0;
        float Quiet = 0;

        bool HeardNothing() const { return Talking == 0 && Quiet == 0; }
        /// Talking over quiet, or -1 while the quiet level is too low to divide by.
        double Ratio() const { return Quiet > 0.0001f ? Talking / Quiet : -1; }
    };

    /// One frame of the microphone. `vetoed` counts it as held back by the echo gate.
    void Count(float level, bool avatarAudible, bool vetoed, int clipped);

    /// True once a period; the first call only starts the period.
    bool IsDue(Duration now);
    const Window& Current() const { return _window; }
    /// Starts the next window: one that heard something is added to the running figures first.
    void NextWindow();

    /// The running figures, such as "avatar 0.0100 vs quiet 0.0010, 10.0x worst, 10.0x mean (1 windows, 50 frames,
    /// 0 vetoed)", or "SILENT, 50 frames".
    std::string Figures() const;

private:
    Duration _period;
    std::optional<Duration> _nextReport;
    Window _window;
    long _frames = 0;
    long _vetoed = 0;
    int _ratioWindows = 0;
    double _ratioSum = 0;
    double _worstRatio = 0;
    float _highestTalking = 0;
    float _highestQuiet = 0;
};

} // namespace ViviruZI::AiConversation
