#pragma once

#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

enum class CardDownloadState { None, Queued, Downloading, Downloaded, UpdateAvailable };

/// The download badge of a scenario card: a dashed ring, a progress ring or a filled disc with an icon.
class DownloadProgressIndicator : public Element {
public:
    DownloadProgressIndicator();

    void SetState(CardDownloadState state, float progress);
    /// What the badge shows, which the tests read back.
    CardDownloadState State() const { return _state; }
    float Progress() const { return _progress; }

private:
    bool ShowsRing() const;
    void DrawRing(Toolkit::Painter& painter) const;

    Ref<Label> _icon;
    CardDownloadState _state = CardDownloadState::None;
    float _progress = 0;
};

} // namespace ViviruZI::UI
