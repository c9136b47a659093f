/*
 * Fills the standard panel with the terms message and hands the click on its main button to the
 * caller.
 */
#include "UI/Screens/SignIn/AcceptTermsPanel.h"

#include "Localization/L.h"

namespace ViviruZI::UI {

AcceptTermsPanel::AcceptTermsPanel(const Template& layout, Action onAgree)
    : StandardPanel(layout, L::AcceptTerms_Title())
{
    SetDescription(L::AcceptTerms_Message());
    SetMainButton("#agree-button", L::AcceptTerms_Button(), std::move(onAgree));
}

} // namespace ViviruZI::UI
