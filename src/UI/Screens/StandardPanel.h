#pragma once

#include "UI/Screens/ScreenPanel.h"

namespace ViviruZI::UI {

/// A screen with the logo, a title, a few words and a short column of buttons.
class StandardPanel : public ScreenPanel {
public:
    /// Applies the branding: the logo, when there is one, and the primary colour of the main button.
    void Configure(const Picture& logoImage);

protected:
    StandardPanel(const Template& layout, std::string title);

    /// Web links in the text open in the browser.
    void SetDescription(std::string text);
    Ref<Button> SetButton(std::string_view selector, std::string text, Action action) const;
    /// The button that `Configure` colours.
    Ref<Button> SetMainButton(std::string_view selector, std::string text, Action action);

private:
    Ref<Button> _mainButton;
};

} // namespace ViviruZI::UI
