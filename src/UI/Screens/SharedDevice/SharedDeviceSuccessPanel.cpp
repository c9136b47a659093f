/*
 * Shows the success message with a continue button, which is kept so that it can be disabled
 * later. Configure puts the device's name into the description, escaped so that markup characters
 * in it are not read as rich text.
 */
#include "UI/Screens/SharedDevice/SharedDeviceSuccessPanel.h"

#include "Localization/L.h"
#include "UI/Utils/RichTextHelper.h"

namespace ViviruZI::UI {

SharedDeviceSuccessPanel::SharedDeviceSuccessPanel(const Template& layout, Action onContinue)
    : StandardPanel(layout, L::SharedDeviceSuccess_Title()),
      _continue(SetMainButton("#continue-button", L::SharedDeviceSuccess_Button(), std::move(onContinue)))
{
}

void SharedDeviceSuccessPanel::Configure(const Picture& logoImage, const std::string& deviceName)
{
    StandardPanel::Configure(logoImage);
    if (!deviceName.empty())
        SetDescription(RichTextHelper::Paragraph(L::SharedDeviceSuccess_Message(Toolkit::EscapeRichText(deviceName))));
}

} // namespace ViviruZI::UI
