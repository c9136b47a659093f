/*
 * Shows a status text and a cancel button while three dots move in a repeating wave. The animation
 * starts in the constructor and is scheduled on the root, with its step counter held in the
 * callback.
 */
#include "UI/Screens/SharedDevice/SharedDeviceWaitingPanel.h"

#include "Localization/L.h"

#include <array>

namespace ViviruZI::UI {

namespace {

constexpr auto StepInterval = 200ms;
// Longer than a step, so neighbouring dots overlap by 100 ms, but shorter than the 800 ms cycle,
// so a dot is down before its next turn.
constexpr auto UpDuration = 300ms;

} // namespace

SharedDeviceWaitingPanel::SharedDeviceWaitingPanel(const Template& layout, Action onCancel)
    : StandardPanel(layout, L::SharedDeviceWaiting_Title())
{
    SetDescription(L::SharedDeviceWaiting_Message());
    SetStatus(L::SharedDeviceWaiting_Message_Loader());
    SetButton("#cancel-button", L::SharedDeviceWaiting_Button_Cancel(), std::move(onCancel));
    AnimateDots();
}

void SharedDeviceWaitingPanel::SetStatus(std::string status)
{
    SetText("#waiting-status-label", std::move(status));
}

/// The dots rise one after the other, and then rest for a step.
void SharedDeviceWaitingPanel::AnimateDots()
{
    const std::array dots{Get("#dot-0"), Get("#dot-1"), Get("#dot-2")};
    Root()->Every(StepInterval, [dots, step = std::size_t{0}]() mutable {
        // Steps 0, 1 and 2 raise a dot, step 3 is the rest, and step 4 starts again at dot 0.
        const std::size_t index = step++ % (dots.size() + 1);
        if (index == dots.size())
            return;
        dots[index]->AddClass("waiting-dot--up");
        dots[index]->After(UpDuration, [dot = dots[index]] { dot->RemoveClass("waiting-dot--up"); });
    });
}

} // namespace ViviruZI::UI
