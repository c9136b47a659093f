/*
 * Builds a hidden strip with one clickable pill and passes its clicks to whatever `OnClick` holds
 * at that moment; the root and both labels are unpickable, so the pill itself takes the pointer.
 */
#include "UI/Screens/Chrome/VRClassInformBanner.h"

#include "Localization/L.h"
#include "Toolkit/Text/Icons.h"

namespace ViviruZI::UI {

VRClassInformBanner::VRClassInformBanner() : _root(Make().WithName("vr-class-inform-banner").Unpickable())
{
    _root->AddStyleSheet(Toolkit::StyleSheet::Load("styles/components/vr-class-inform-banner.css"));
    _root->SetDisplayed(false);

    const Ref<> pill = _root->Add().WithName("vr-class-inform-banner__pill").WithClass("vr-class-inform-banner__pill");
    pill->Add<Label>(Toolkit::Icons::ChalkboardUser).WithClass("vr-class-inform-banner__icon icon").Unpickable();
    pill->Add<Label>(L::ClassBar_Message_ClassLabel()).WithClass("vr-class-inform-banner__label").Unpickable();
    pill->On<ClickEvent>([this] { Notify(OnClick); });
}

void VRClassInformBanner::SetVisible(bool visible)
{
    _root->SetDisplayed(visible);
    // Raised at each showing, because siblings added since would otherwise lie over it.
    if (visible)
        _root->BringToFront();
}

} // namespace ViviruZI::UI
