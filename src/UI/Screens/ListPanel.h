#pragma once

#include "UI/Cards/CatalogueCard.h"
#include "UI/Components/VRScrollButtons.h"
#include "UI/Screens/ScreenPanel.h"
#include "UI/Utils/FormFactor.h"
#include "UI/Utils/VirtualScrollView.h"

namespace ViviruZI::UI {

/// A screen whose content is a virtual list with cards in it.
class ListPanel : public ScreenPanel {
public:
    /// Gives a card's picture by its address. Without a loader, those pictures stay empty.
    PictureLoader ImageLoader;
    /// Gives a client's logo by the client's id.
    PictureLoader ClientLogoLoader;

    float GetScrollPosition() const { return _list.ScrollPosition(); }
    /// Ignored unless positive. It waits until the list is laid out.
    void SetScrollPosition(float position);
    void ScrollToTop() { _list.ScrollToTop(); }
    void ForceRefresh() { _list.ForceRefresh(); }

    /// Only on a headset.
    Ref<VRScrollButtons> ScrollButtons() const { return _scrollButtons; }
    const VirtualScrollView& List() const { return _list; }

protected:
    ListPanel(const Template& layout, FormFactor form);

    bool IsVR() const { return _form == FormFactor::VR; }
    /// Fades the rows out towards the top and bottom of a headset's frame, with `block-top` and `block-bottom`.
    void AddScrollShades(const std::string& block);

    const FormFactor _form;
    VirtualScrollView _list;

private:
    Ref<VRScrollButtons> _scrollButtons;
};

} // namespace ViviruZI::UI
