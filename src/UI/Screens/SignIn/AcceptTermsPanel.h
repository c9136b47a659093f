#pragma once

#include "UI/Screens/StandardPanel.h"

namespace ViviruZI::UI {

/// Asks a new user to agree to the terms of use.
class AcceptTermsPanel : public StandardPanel {
public:
    AcceptTermsPanel(const Template& layout, Action onAgree);
};

} // namespace ViviruZI::UI
