#pragma once

#include "UI/ViewTypes.h"

#include <string_view>

namespace ViviruZI::UI {

/// A passive screen, built from a layout template in the language of the moment. Its presenter adds `Root` to a
/// container, feeds it through setters and hears of the user through callbacks, any of which may destroy the panel.
/// Its elements go with it.
class ScreenPanel {
public:
    ScreenPanel(const ScreenPanel&) = delete;
    ScreenPanel& operator=(const ScreenPanel&) = delete;
    virtual ~ScreenPanel() = default;

    Ref<> Root() const { return _root; }
    /// Takes the panel off the screen, which also halts its timers and animations.
    void Remove() { _root->Detach(); }

protected:
    explicit ScreenPanel(const Template& layout);

    /// An element that the template must have; these three throw when it does not.
    template <class T = Element>
    Ref<T> Get(std::string_view selector) const
    {
        return _root->Get<T>(selector);
    }
    Ref<Label> SetText(std::string_view selector, std::string text) const;
    Ref<Button> OnClick(std::string_view selector, Action action) const;

private:
    Owned<> _root;
};

} // namespace ViviruZI::UI
