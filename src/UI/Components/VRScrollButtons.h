#pragma once

#include "Core/Event.h"
#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// The page-up and page-down buttons beside a scrolling headset screen.
class VRScrollButtons : public Element {
public:
    /// `onPage` gets -1 for up and 1 for down.
    explicit VRScrollButtons(Callback<float> onPage);

    /// Makes a plain scroll view usable on a headset: it can be dragged, and the new buttons follow it and page through
    /// the children of `rows`, or of its content.
    static Ref<VRScrollButtons> For(const Ref<ScrollView>& scrollView, Ref<> rows = {});

    /// Keeps the buttons' state in step with a scroll view, and hides them while its content fits.
    void Follow(const Ref<ScrollView>& scrollView);

    /// With neither way open the buttons turn invisible but keep their place.
    void UpdateState(bool canScrollUp, bool canScrollDown);
    void SetVisible(bool visible) { SetDisplayed(visible); }

    /// Joins `panelRoot` and stays just right of `reference`, level with its bottom. Both must exist.
    void PositionNextTo(const Ref<>& panelRoot, const Ref<>& reference);

private:
    Ref<Button> AddButton(const std::string& direction, Action action);

    Ref<Button> _upButton;
    Ref<Button> _downButton;
};

/// A screen that has page buttons on a headset.
class IHasVRScrollButtons {
public:
    virtual ~IHasVRScrollButtons() = default;

    /// Empty when there are none. Nothing reads them through it: each panel places and shows its own.
    virtual Ref<VRScrollButtons> ScrollButtons() const = 0;
};

} // namespace ViviruZI::UI
