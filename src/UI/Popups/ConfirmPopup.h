#pragma once

#include "UI/Popups/MessagePopup.h"
#include "UI/Utils/BrandColors.h"

namespace ViviruZI::UI {

struct ConfirmPopupData {
    std::string Title;
    /// Left out when empty.
    std::string Body;
    std::string ActionText;
    Color ActionColor = BrandColors::Ink;
    /// There is no cancel link when empty.
    std::string CancelText;
    bool LeftAlignText = false;
};

/// A question with one action. A tap beside it cancels.
class ConfirmPopup : public MessagePopup {
public:
    ConfirmPopup(const ConfirmPopupData& data, Action onConfirm, Action onCancel = {}, Action onDismiss = {});
};

} // namespace ViviruZI::UI
