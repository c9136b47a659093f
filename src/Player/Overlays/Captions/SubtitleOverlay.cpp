#include "Player/Overlays/Captions/SubtitleOverlay.h"

#include "Core/Text/Strings.h"

namespace ViviruZI::Player {

namespace {

std::string ToRichText(const std::string& cue)
{
    return ReplaceAll(ReplaceAll(cue, "<font color=", "<color="), "</font>", "</color>");
}

} // namespace

SubtitleOverlay::SubtitleOverlay(std::string name, const Toolkit::PanelSettings& settings, bool enabled)
    : _document(std::move(name), settings, OverlayOrder::Subtitles), _enabled(enabled)
{
    _document.AddStyleSheet("subtitle-overlay");
    _document.SetReceivesInput(false);
    _document.Root()->AddClass("subtitle-overlay");
    _container = _document.Root()->Add().WithClass("subtitle-overlay__pill").Unpickable();
    _label = _container->Add<Toolkit::Label>().WithClass("subtitle-overlay__text").Unpickable();
    SetText({});
}

void SubtitleOverlay::SetText(const std::string& text)
{
    _cue = text;
    Show();
}

void SubtitleOverlay::SetEnabled(bool enabled)
{
    _enabled = enabled;
    Show();
}

void SubtitleOverlay::ShowNotice(const std::string& text)
{
    _notice = text;
    Show();
}

void SubtitleOverlay::Show()
{
    if (!_label)
        return;
    if (!_notice.empty()) {
        _label->SetText(_notice);
        _container->SetDisplayed(true);
        return;
    }
    const bool shows = _enabled && !_cue.empty();
    _label->SetText(shows ? ToRichText(_cue) : std::string());
    _container->SetDisplayed(shows);
}

} // namespace ViviruZI::Player
