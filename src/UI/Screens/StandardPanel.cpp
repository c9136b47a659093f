/*
 * Gives panels of the common layout their title, description, logo and buttons, looked up by fixed
 * selectors in the template. Derived constructors set up the buttons, and Configure then colours
 * the one registered through SetMainButton.
 */
#include "UI/Screens/StandardPanel.h"

#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Device/Device.h"
#include "UI/LogCategories.h"
#include "UI/Utils/BrandColors.h"
#include "UI/Utils/PictureSlot.h"

namespace ViviruZI::UI {

namespace {

void OpenInBrowser(const std::string& address)
{
    if (!StartsWithIgnoreCase(address, "https://") && !StartsWithIgnoreCase(address, "http://"))
        return;

    // A failure to open the page is logged and goes no further, so the panel stays usable.
    try {
        Engine::Device::Current().Android().Activity->OpenUrl(address);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Could not open {}: {}", address, error.what());
    }
}

} // namespace

StandardPanel::StandardPanel(const Template& layout, std::string title) : ScreenPanel(layout)
{
    SetText("#title-label", std::move(title));
    // The description is optional in the template.
    if (const auto description = Root()->Find<Label>("#description-label"))
        description->OnLinkClicked(OpenInBrowser);
}

void StandardPanel::Configure(const Picture& logoImage)
{
    ShowPicture(Get("#panel-logo"), logoImage);
    // Empty when the panel has no main button. One set after Configure stays uncoloured until the
    // next call.
    if (_mainButton)
        _mainButton->Style().SetBackgroundColor(BrandColors::Primary);
}

void StandardPanel::SetDescription(std::string text)
{
    SetText("#description-label", std::move(text));
}

Ref<Button> StandardPanel::SetButton(std::string_view selector, std::string text, Action action) const
{
    SetText(selector, std::move(text));
    return OnClick(selector, std::move(action));
}

Ref<Button> StandardPanel::SetMainButton(std::string_view selector, std::string text, Action action)
{
    _mainButton = SetButton(selector, std::move(text), std::move(action));
    return _mainButton;
}

} // namespace ViviruZI::UI
