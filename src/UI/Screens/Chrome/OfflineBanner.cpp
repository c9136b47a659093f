#include "UI/Screens/Chrome/OfflineBanner.h"

#include "UI/Utils/BrandColors.h"
#include "UI/Utils/ReadingTime.h"

namespace ViviruZI::UI {

namespace {

constexpr const char* OfflineText = "You are offline";

} // namespace

// It lies over the screens even while it is transparent, so the pointer has to pass through it.
OfflineBanner::OfflineBanner(float bottomOffset)
    : _root(Make().WithName("offline-banner").WithClass("offline-banner").Unpickable()),
      _label(_root->Add<Label>(OfflineText).WithName("offline-banner__label").Unpickable())
{
    _root->AddStyleSheet(Toolkit::StyleSheet::Load("styles/components/offline-banner.css"));
    _root->Style().SetBottom(bottomOffset).SetBackgroundColor(BrandColors::Secondary).SetOpacity(0);
}

void OfflineBanner::SetOffline(std::optional<std::string> text)
{
    _label->Style().SetColor(Engine::Colors::Black);
    Announce(text.value_or(OfflineText), [this] {
        _root->Style().SetBackgroundColor(BrandColors::Ink);
        _label->Style().SetColor(Engine::Colors::White);
    });
}

void OfflineBanner::SetOnline()
{
    Announce("You are back online!", [this] { _root->Style().SetOpacity(0); });
}

void OfflineBanner::Announce(std::string text, Action afterwards)
{
    _pendingStep.Cancel();
    const auto duration = ReadingTime(text);
    _label->SetText(std::move(text));
    _root->Style().SetBackgroundColor(BrandColors::Secondary);
    // A tick later, so that a banner that was only just added fades in too.
    _root->NextTick([this] { _root->Style().SetOpacity(1); });
    _pendingStep = _root->After(duration, std::move(afterwards));
}

} // namespace ViviruZI::UI
