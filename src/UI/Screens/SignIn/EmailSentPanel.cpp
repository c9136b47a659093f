/*
 * Offers a return to sign-in, another try and a way back after the e-mail was sent. Configure
 * names the address in the description.
 */
#include "UI/Screens/SignIn/EmailSentPanel.h"

#include "Localization/L.h"
#include "UI/Utils/RichTextHelper.h"

namespace ViviruZI::UI {

EmailSentPanel::EmailSentPanel(const Template& layout, Action onBackToSignIn, Action onRetry, Action onBack)
    : StandardPanel(layout, L::EmailSent_Title())
{
    SetMainButton("#back-to-signin-button", L::EmailSent_Button_BackToSignIn(), std::move(onBackToSignIn));
    SetButton("#retry-button", L::EmailSent_Button_TryAgain(), std::move(onRetry));
    OnClick("#back-button", std::move(onBack));
}

void EmailSentPanel::Configure(const Picture& logoImage, const std::string& email)
{
    StandardPanel::Configure(logoImage);
    // The address is escaped before it goes into rich text, so a "<" in it shows as a character.
    if (!email.empty())
        SetDescription(RichTextHelper::Paragraph(L::EmailSent_Message(Toolkit::EscapeRichText(email))));
}

} // namespace ViviruZI::UI
