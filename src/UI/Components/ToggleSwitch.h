#pragma once

#include "UI/Utils/BrandColors.h"
#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// An off/on switch between two captions.
class ToggleSwitch : public Element {
public:
    ToggleSwitch(std::string offText, std::string onText, bool value, Callback<bool> onValueChanged = {},
                 Color activeColor = BrandColors::Secondary);

    /// No screen reads it back: each keeps its own setting, which the switch reports.
    bool Value() const { return _value; }
    void SetValue(bool value, bool notify = false);

private:
    Ref<Label> _offLabel;
    Ref<Button> _track;
    Ref<> _thumb;
    Ref<Label> _onLabel;
    Callback<bool> _onValueChanged;
    Color _activeColor;
    bool _value = false;
};

} // namespace ViviruZI::UI
