#pragma once

#include "Application/Presentation/Navigation/IShell.h"

namespace ViviruZI::Application {

class MenuSurface;

/// A phone's or a tablet's shell, where overlays and popups lie in the menu's own document.
class FlatShell : public IShell {
public:
    explicit FlatShell(std::shared_ptr<MenuSurface> menu);

    std::shared_ptr<IHapticService> Haptics() const override;
    std::shared_ptr<IAudioFeedbackService> AudioFeedback() const override;
    Toolkit::Ref<> OpenOverlay() override;
    void CloseOverlay() override {}
    PopupHost AcquirePopupHost(Toolkit::Ref<> fallback) override;
    void ReleasePopupHost() override {}
    void EnterPlayerMode(bool keepPassthrough) override;
    void ExitPlayerMode() override;
    void SwitchPassthrough(bool) override {}

private:
    std::shared_ptr<MenuSurface> _menu;
};

} // namespace ViviruZI::Application
