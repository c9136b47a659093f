/*
 * Puts a virtual list into the template's scroll container and, on a headset, sets buttons beside
 * the content frame that page through it.
 */
#include "UI/Screens/ListPanel.h"

#include "UI/Cards/CardRows.h"
#include "UI/Utils/UiGradientRamp.h"

namespace ViviruZI::UI {

ListPanel::ListPanel(const Template& layout, FormFactor form) : ScreenPanel(layout), _form(form)
{
    Get("#scroll-container")->Add(_list.Root());
    CardRows::RegisterBottomSpacer(_list);

    if (IsVR()) {
        _scrollButtons = Make<VRScrollButtons>([this](float direction) { _list.ScrollByPage(direction); });
        _scrollButtons->Follow(_list.Root());
        _scrollButtons->PositionNextTo(Root(), Get("#vr-content-frame"));
    }
}

void ListPanel::SetScrollPosition(float position)
{
    if (position > 0)
        _list.SetScrollPosition(position);
}

void ListPanel::AddScrollShades(const std::string& block)
{
    // Both overlays are unpickable, so they do not catch presses meant for the rows beneath them.
    for (const char* edge : {"-top", "-bottom"})
        UiGradientRamp::Attach(Get("#vr-content-frame")->Add().WithClass(block + edge).Unpickable());
}

} // namespace ViviruZI::UI
