/*
 * Builds a clock from an icon and a time label, and turns a remaining duration into the label's
 * text and colour. SetTimeLeft keeps the chosen colour in _color as well, so it can be read back
 * without asking the style.
 */
#include "Application/Presentation/Screens/Roleplay/RoleplayTimerPanel.h"

#include "Application/LogCategories.h"
#include "Core/Log.h"
#include "Toolkit/Text/Icons.h"

#include <cmath>

namespace ViviruZI::Application {

using namespace Toolkit;

RoleplayTimerPanel::RoleplayTimerPanel() : _root(Make<Element>())
{
    _root->AddClass("roleplay-timer");
    _root->SetPickable(false);
    if (auto sheet = StyleSheet::Find("styles/roleplay-timer.css"))
        _root->AddStyleSheet(std::move(sheet));
    else
        Log::Warning(Logs::Roleplay, "roleplay-timer.uss is not in Resources — the clock is unstyled");
    _root->Add<Label>(Icons::Clock).WithClass("roleplay-timer__icon").Unpickable();
    _time = _root->Add<Label>("—").WithClass("roleplay-timer__time").Unpickable();
    _time->SetName("roleplay-time");
    _time->Style().SetColor(Normal);
}

Ref<> RoleplayTimerPanel::Root() const
{
    return _root;
}

void RoleplayTimerPanel::SetTimeLeft(std::optional<Duration> left)
{
    if (!_time)
        return;
    if (!left) {
        _time->SetText("—");
        _color = Normal;
    } else {
        // Rounding up means 59.2 s reads 1:00 and 0:00 appears only when nothing is left; a
        // negative duration counts as zero. The cap below keeps the cast within int.
        const auto up = std::chrono::ceil<std::chrono::seconds>(std::max(*left, Duration{})).count();
        const int whole = static_cast<int>(std::min<std::int64_t>(up, 999'999'999));
        _time->SetText(fmt::format("{}:{:02}", whole / 60, whole % 60));
        // Tested on the rounded seconds, so text and colour agree: 10.4 s shows 0:11 and is still
        // Warning.
        _color = whole <= 10 ? Alarm : whole <= 60 ? Warning : Normal;
    }
    _time->Style().SetColor(_color);
}

std::string RoleplayTimerPanel::Text() const
{
    return _time->Text();
}

Engine::Color RoleplayTimerPanel::TextColor() const
{
    return _color;
}

} // namespace ViviruZI::Application
