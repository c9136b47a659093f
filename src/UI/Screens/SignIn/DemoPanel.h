#pragma once

#include "UI/Screens/StandardPanel.h"

namespace ViviruZI::UI {

/// Explains the demo account, and opens it or the website.
class DemoPanel : public StandardPanel {
public:
    DemoPanel(const Template& layout, Action onOpenDemo, Action onGoToWebsite, Action onBack);

    /// The demo button stays down after a click. Call this when the sign-in has failed, so that it can be tried again.
    void ReleaseOpenDemoButton();

private:
    Ref<Button> _openDemo;
};

} // namespace ViviruZI::UI
