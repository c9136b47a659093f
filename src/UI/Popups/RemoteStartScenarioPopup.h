#pragma once

#include "UI/Popups/MessagePopup.h"
#include "UI/Utils/BrandColors.h"

namespace ViviruZI::UI {

struct RemoteStartScenarioPopupData {
    std::string Title;
    /// Left out when empty.
    std::string Notification;
    std::string StartText;
    std::string DeclineText;
    Color StartColor = BrandColors::Primary;
    std::string ScenarioTitle;
    Picture Thumbnail;
    Picture ClientLogo;
    int Rating = 0;
};

/// An instructor's request to start a scenario, with a preview of it. It has to be answered.
class RemoteStartScenarioPopup : public MessagePopup {
public:
    RemoteStartScenarioPopup(const RemoteStartScenarioPopupData& data, Action onStart, Action onDecline = {},
                             Action onDismiss = {});

    /// A scenario card that the pointer passes through.
    static Ref<> BuildCard(const RemoteStartScenarioPopupData& data);
};

} // namespace ViviruZI::UI
