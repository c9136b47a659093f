#pragma once

#include "Engine/Math/Color.h"

namespace ViviruZI::UI {

/// The build's colours. Views read them when they are built or updated, so set them before the first screen.
struct BrandColors {
    /// Fills main action buttons.
    static inline Engine::Color Primary{0.906f, 0.275f, 0.102f, 1};
    /// Marks selection and progress.
    static inline Engine::Color Secondary{0.91f, 0.776f, 0.039f, 1};
    /// Fills destructive actions.
    static inline Engine::Color Warning{0.906f, 0.275f, 0.102f, 1};

    /// The neutrals that code needs; the sheets name the same ones in variables.css.
    static constexpr Engine::Color Ink{0.149f, 0.153f, 0.173f, 1};
    static constexpr Engine::Color Grey{0.576f, 0.588f, 0.624f, 1};

    /// Ink or white, whichever reads better on that background.
    static Engine::Color TextOn(Engine::Color background)
    {
        return Engine::ContrastRatio(background, Ink) > Engine::ContrastRatio(background, Engine::Colors::White)
                   ? Ink
                   : Engine::Colors::White;
    }

    static void Initialize(Engine::Color primary, Engine::Color secondary, Engine::Color warning)
    {
        Primary = primary;
        Secondary = secondary;
        Warning = warning;
    }
};

} // namespace ViviruZI::UI
