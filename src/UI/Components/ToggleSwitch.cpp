#include "UI/Components/ToggleSwitch.h"

#include "Toolkit/Events/Clickable.h"

namespace ViviruZI::UI {

ToggleSwitch::ToggleSwitch(std::string offText, std::string onText, bool value, Callback<bool> onValueChanged,
                           Color activeColor)
    : _onValueChanged(std::move(onValueChanged)), _activeColor(activeColor)
{
    AddClass("toggle-switch");
    _offLabel = Add<Label>(std::move(offText)).WithClass("toggle-switch__label");
    _track = Add<Button>().WithClass("toggle-switch__track");
    _thumb = _track->Add().WithClass("toggle-switch__thumb").Unpickable();
    _onLabel = Add<Label>(std::move(onText)).WithClass("toggle-switch__label");

    _track->OnClick([this] { SetValue(!_value, true); });
    // A user presses the word as often as the switch: each caption chooses its own side. The keys have the switch
    // itself, which is one stop for one setting.
    for (const bool side : {false, true}) {
        const auto caption = side ? _onLabel : _offLabel;
        caption->AddManipulator<Toolkit::Clickable>([this, side] {
            if (_value != side && _track->IsEnabled())
                SetValue(side, true);
        });
        caption->SetFocusable(false);
    }
    SetValue(value);
}

void ToggleSwitch::SetValue(bool value, bool notify)
{
    _value = value;
    _track->Style().SetBackgroundColor(value ? _activeColor : BrandColors::Grey);
    _thumb->Style().SetAlignSelf(value ? Toolkit::Align::FlexEnd : Toolkit::Align::FlexStart);
    _offLabel->Style().SetColor(value ? BrandColors::Grey : _activeColor);
    _onLabel->Style().SetColor(value ? _activeColor : BrandColors::Grey);
    if (notify)
        Notify(_onValueChanged, value);
}

} // namespace ViviruZI::UI
