#pragma once

#include "UI/Screens/StandardPanel.h"

namespace ViviruZI::UI {

/// Confirms that the sign-in e-mail went out.
class EmailSentPanel : public StandardPanel {
public:
    EmailSentPanel(const Template& layout, Action onBackToSignIn, Action onRetry, Action onBack);

    /// Without an address the template's own description stays.
    void Configure(const Picture& logoImage, const std::string& email);
};

} // namespace ViviruZI::UI
