#pragma once

#include "Application/Presentation/Navigation/IScreenPresenter.h"
#include "Application/Presentation/Screens/Common/Showing.h"
#include "UI/Components/VRScrollButtons.h"
#include "UI/Utils/Theme.h"

namespace ViviruZI::Application {

/// What the presenters of the menu have in common: each showing has a panel of its own, and a `Showing`.
class ScreenPresenter : public IScreenPresenter, public std::enable_shared_from_this<ScreenPresenter> {
public:
    explicit ScreenPresenter(PresenterDependencies deps) : _deps(std::move(deps)) {}

    void Show(Toolkit::Ref<> container) final;
    void Hide() final;

protected:
    /// Builds the panel and starts whatever the screen does.
    virtual void OnShow() = 0;
    /// The last moment at which the panel is there.
    virtual void OnHide() {}
    virtual void DropPanel() = 0;

    UI::Action Back() const;
    UI::Action Opening(AppScreen screen) const;
    UI::Action Resetting(AppScreen screen) const;

    /// A picture of the build's branding, kept sharp when it is seen at a slant.
    static UI::Picture Branding(const std::string& name);

    const PresenterDependencies _deps;
    /// Null while hidden. A coroutine takes a copy before it waits.
    std::shared_ptr<Showing> _showing;
};

template <typename Panel>
class PanelPresenter : public ScreenPresenter {
public:
    using ScreenPresenter::ScreenPresenter;

    Toolkit::Ref<> Root() const final { return _panel ? _panel->Root() : nullptr; }

protected:
    template <typename... Args>
    void BuildPanel(UI::ScreenLayout layout, Args&&... args)
    {
        _panel = std::make_shared<Panel>(*UI::Theme::LoadLayout(layout), std::forward<Args>(args)...);
        _showing->Container->Add(_panel->Root());
    }

    /// Null while hidden, so after a wait it is there only if the wait went through `Showing::Await`.
    std::shared_ptr<Panel> _panel;

private:
    void DropPanel() final
    {
        if (const auto panel = std::exchange(_panel, nullptr))
            panel->Remove();
    }
};

/// The presenter of a screen whose panel has page buttons on a headset.
template <typename Panel>
class ScrollingPanelPresenter : public PanelPresenter<Panel>, public UI::IHasVRScrollButtons {
public:
    using PanelPresenter<Panel>::PanelPresenter;

    Toolkit::Ref<UI::VRScrollButtons> ScrollButtons() const final
    {
        return this->_panel ? this->_panel->ScrollButtons() : nullptr;
    }
};

} // namespace ViviruZI::Application
