/*
 * Folds each counted frame into the current window and into totals for the whole conversation.
 * `IsDue` tells when a period has passed, but it closes nothing: `NextWindow` moves the window's
 * loudest levels and its ratio into the totals that `Figures` prints. Levels in the open window
 * are therefore absent from `Figures` until then, while the frame and veto counts are up to date.
 */
#include "AiConversation/Voice/MicrophoneReport.h"

#include <fmt/format.h>

#include <algorithm>

namespace ViviruZI::AiConversation {

void MicrophoneReport::Count(float level, bool avatarAudible, bool vetoed, int clipped)
{
    ++_window.Frames;
    ++_frames;
    float& loudest = avatarAudible ? _window.Talking : _window.Quiet;
    loudest = std::max(loudest, level);
    if (vetoed)
        ++_vetoed;
    _window.Clipped += clipped;
}

bool MicrophoneReport::IsDue(Duration now)
{
    if (!_nextReport) {
        _nextReport = now + _period;
        return false;
    }
    if (now < *_nextReport)
        return false;
    // Counted from now, so a late call gives one report, not a burst: with a 5 s period, due at 10
    // s and asked at 12 s, the next falls at 17 s.
    _nextReport = now + _period;
    return true;
}

void MicrophoneReport::NextWindow()
{
    if (!_window.HeardNothing()) {
        // -1 (quiet level too low) and 0 (avatar not heard) stay out of the mean and the worst.
        if (double ratio = _window.Ratio(); ratio > 0) {
            ++_ratioWindows;
            _ratioSum += ratio;
            _worstRatio = std::max(_worstRatio, ratio);
        }
        _highestTalking = std::max(_highestTalking, _window.Talking);
        _highestQuiet = std::max(_highestQuiet, _window.Quiet);
        _window.Talking = 0;
        _window.Quiet = 0;
        _window.Clipped = 0;
    }
    _window.Frames = 0;
}

std::string MicrophoneReport::Figures() const
{
    if (_highestTalking == 0 && _highestQuiet == 0)
        return fmt::format("SILENT, {} frames", _frames);
    return fmt::format("avatar {:.4f} vs quiet {:.4f}, {}{} ({} windows, {} frames, {} vetoed)", _highestTalking,
                       _highestQuiet, _ratioWindows > 0 ? fmt::format("{:.1f}x worst", _worstRatio) : "no ratio yet",
                       _ratioWindows > 0 ? fmt::format(", {:.1f}x mean", _ratioSum / _ratioWindows) : "", _ratioWindows,
                       _frames, _vetoed);
}

} // namespace ViviruZI::AiConversation
