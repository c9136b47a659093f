/*
 * Builds its boxes once and then refills them: a code that arrives overwrites the digits and hides
 * the failure line, and a failure shows that line beneath digits it leaves alone.
 */
#include "UI/Popups/AnotherDevicePopup.h"

#include "Core/Text/Strings.h"
#include "Localization/L.h"

#include <algorithm>

namespace ViviruZI::UI {

AnotherDevicePopup::AnotherDevicePopup(Action onClose, Action onRefresh, Action onDismiss)
    : Popup("another-device-popup", std::move(onDismiss))
{
    constexpr int DigitCount = 6;

    AddHeader(Container(), "header-row", L::AnotherDevicePopup_Title(), "close", L::AnotherDevicePopup_Button_Close(),
              Closing(onClose));
    AddParagraph(Container(), "description", L::AnotherDevicePopup_Message());

    const Ref<> row = AddPart(Container(), "code-row");
    for (int i = 0; i < DigitCount; ++i) {
        // With six digits the dash goes in before index 3, as 3 + 3. It stays out of `_digits`, so
        // character i belongs in box i.
        if (i == DigitCount / 2)
            AddPart<Label>(row, "code-dash", "-");
        _digits.push_back(AddPart<Label>(AddPart(row, "code-field"), "code-digit"));
    }

    _failure = AddPart<Label>(Container(), "failure");
    _failure->SetDisplayed(false);

    AddSpacer(Container(), 16);
    AddPart<Label>(Container(), "footer", L::AnotherDevicePopup_Button_RefreshCode())
        ->AddManipulator<Toolkit::Clickable>(std::move(onRefresh));
    OnOverlayTap(Closing(std::move(onClose)));
}

void AnotherDevicePopup::SetCode(std::string_view code)
{
    // The elements may be gone by the time a code comes. An empty code leaves a shown failure in
    // place.
    if (!Root() || code.empty())
        return;

    _failure->SetDisplayed(false);
    // Split by code point, so that a character of several bytes fills one box.
    const std::u32string characters = ToCodePoints(code);
    for (std::size_t i = 0; i < std::min(characters.size(), _digits.size()); ++i)
        _digits[i]->SetText(ToUtf8(characters.substr(i, 1)));
}

void AnotherDevicePopup::ShowFailure(std::string message)
{
    if (!Root())
        return;
    _failure->SetText(std::move(message));
    _failure->SetDisplayed(true);
}

} // namespace ViviruZI::UI
