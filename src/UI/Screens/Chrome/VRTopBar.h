#pragma once

#include "UI/Screens/ScreenPanel.h"

#include <optional>
#include <string>

namespace ViviruZI::UI {

/// The bar above every headset screen: logo, greeting, offline pill, clock, battery and the settings button.
class VRTopBar : public ScreenPanel {
public:
    static constexpr float TopPadding = 20;
    static constexpr float BarHeight = 96;
    static constexpr float BottomPadding = 20;
    static constexpr float TotalHeight = TopPadding + BarHeight + BottomPadding;

    explicit VRTopBar(const Template& layout, std::string productName = {});

    /// The title while nobody is signed in: the product's name, or "Nuvaro VR" without one.
    std::string AppTitle() const;

    /// What is not given stays as it was.
    void Configure(const Picture& logo, Action onSettings);

    /// An empty name gives the anonymous greeting.
    void SetLoggedIn(const std::string& userName);
    void SetLoggedOut();

    /// From 0 to 1; negative when unknown.
    void UpdateBattery(float level);
    void UpdateClock();

    /// Without a text the pill says what the layout has it say ("Offline"); the device may be online and the
    /// platform still away, which the text then says.
    void SetOffline(std::optional<std::string> text = std::nullopt);
    void SetOnline() { ShowOffline(false); }

private:
    void ShowSignIn(bool loggedIn, std::string title);
    void ShowOffline(bool offline);

    Ref<> _bar;
    Ref<Label> _offlineLabel;
    std::string _offlineWord;
    std::string _productName;
    Action _onSettings;
};

} // namespace ViviruZI::UI
