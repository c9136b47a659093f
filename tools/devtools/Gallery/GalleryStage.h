#pragma once

#include "Localization/LocalizationManager.h"
#include "UI/Screens/Chrome/VRTopBar.h"

#include <memory>
#include <optional>

namespace ViviruZI::DevTools {

/// What the shell gives a screen, for one screen at a time: a document of the device's size with the global styles,
/// the texts, and on a headset a place in front of the viewer beneath the top bar.
class GalleryStage {
public:
    /// `locale` is that of a translation, such as "DE".
    explicit GalleryStage(const std::string& locale = "EN");

    /// Holds the screen.
    UI::Ref<> Container() const { return _container; }
    /// Covers the screen; for popups and, on a headset, the scenario details.
    UI::Ref<> Layer() const { return _layer; }
    UI::VRTopBar* TopBar() { return _topBar ? &*_topBar : nullptr; }

    /// Drops the screen and whatever lay over it.
    void Clear();

    template <class Panel>
    Panel& Show(std::unique_ptr<Panel> panel, const UI::Ref<>& parent = {})
    {
        Clear();
        (parent ? parent : _container)->Add(panel->Root());
        Panel& shown = *panel;
        _panel = std::move(panel);
        return shown;
    }

private:
    void BuildInWorld();

    Localization::LocalizationManager _texts;
    UI::Ref<> _container;
    UI::Ref<> _layer;
    std::optional<UI::VRTopBar> _topBar;
    std::unique_ptr<UI::ScreenPanel> _panel;
};

} // namespace ViviruZI::DevTools
