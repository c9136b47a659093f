/*
 * Offers the demo, the website and a way back. The demo button goes through PressOnce instead of
 * the usual button setup, and because it is not the main button, it gets its colour here and not
 * in StandardPanel::Configure.
 */
#include "UI/Screens/SignIn/DemoPanel.h"

#include "Localization/L.h"
#include "UI/Utils/BrandColors.h"
#include "UI/Utils/PressOnce.h"

namespace ViviruZI::UI {

DemoPanel::DemoPanel(const Template& layout, Action onOpenDemo, Action onGoToWebsite, Action onBack)
    : StandardPanel(layout, L::Demo_Title()), _openDemo(Get<Button>("#open-demo-button"))
{
    SetDescription(L::Demo_Message());
    _openDemo->SetText(L::Demo_Button_OpenDemo());
    _openDemo->Style().SetBackgroundColor(BrandColors::Ink);
    PressOnce::Attach(_openDemo, std::move(onOpenDemo));
    SetButton("#goto-website-button", L::Demo_Button_GoToWebsite(), std::move(onGoToWebsite));
    // The back button is optional: a template without one still works.
    if (const auto back = Root()->Find<Button>("#back-button"))
        back->OnClick(std::move(onBack));
}

void DemoPanel::ReleaseOpenDemoButton()
{
    PressOnce::Release(_openDemo);
}

} // namespace ViviruZI::UI
