#pragma once

#include "Toolkit/Geometry.h"

#include <optional>

namespace ViviruZI::Toolkit {

/// How a document's pixels map to the screen or the world. Make one with a named constructor.
struct PanelSettings {
    enum class Modes { ConstantPixels, ScaledToScreen, World };

    /// On the screen, `scale` screen pixels to a panel pixel.
    static PanelSettings Screen(float scale = 1) { return {.Mode = Modes::ConstantPixels, .Scale = scale}; }
    /// On the screen, as wide (match 0) or as high (match 1) as the reference, or a blend of both.
    static PanelSettings ScaledScreen(Vec2 referenceSize, float match)
    {
        return {.Mode = Modes::ScaledToScreen, .ReferenceSize = referenceSize, .Match = match};
    }
    /// In the world, centred on the document's scene object and read when looking along its forward axis. The root's
    /// own width and height win over `size`; with neither, the root fits its content.
    static PanelSettings World(float pixelsPerUnit, std::optional<Vec2> size = {})
    {
        return {.Mode = Modes::World, .PixelsPerUnit = pixelsPerUnit, .WorldSize = size};
    }

    bool IsWorld() const { return Mode == Modes::World; }
    /// Screen pixels to a panel pixel.
    float ScaleOn(Vec2 screenSize) const;

    Modes Mode = Modes::ConstantPixels;
    float Scale = 1;
    Vec2 ReferenceSize{960, 540};
    float Match = 0;
    float PixelsPerUnit = 100;
    std::optional<Vec2> WorldSize{};
};

} // namespace ViviruZI::Toolkit
