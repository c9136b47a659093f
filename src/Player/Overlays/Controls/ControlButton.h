#pragma once

#include "Toolkit/Controls/Button.h"

#include <optional>
#include <string>

namespace ViviruZI::Player {

/// A round button of the control bar or the look-down menu, showing a glyph or a picture.
class ControlButton : public Toolkit::Button {
public:
    /// How a button looks in one state. With a fill, the glyph turns black and hovering leaves the colour alone.
    struct Look {
        std::string Glyph;
        /// A picture of the folder "images/player", in place of the glyph.
        std::string Picture;
        std::optional<Engine::Color> Fill;
    };

    static Look Muted(Engine::Color fill);
    static Look Unmuted();
    static Look Subtitles(bool enabled);

    ControlButton(std::string_view name, const Look& look);

    void Show(const Look& look);

    /// A press flips the state, shows its look and tells `toggled` the new state.
    void Toggles(bool state, Look whenOn, Look whenOff, std::function<void(bool)> toggled);

private:
    Toolkit::Ref<Toolkit::Label> _icon;
    Toolkit::Ref<> _picture;
    bool _state = false;
};

} // namespace ViviruZI::Player
