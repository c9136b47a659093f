#pragma once

namespace ViviruZI::AiConversation {

/// Where the stage laid its side band out, in metres in the stage's own frame: x to its right, y up, z away from the
/// viewer. The transcript, the clock and the debug panel are placed from it.
struct SidePanelPlacement {
    /// x of the band's centre.
    float OffsetMetres = 0;
    float WidthMetres = 0;
    /// The picture's height, which the band shares.
    float HeightMetres = 0;
    /// Always 0 from the stage: a turn of the side panels about the vertical axis.
    float YawDegrees = 0;
    float DistanceMetres = 0;
    float PictureWidthMetres = 0;
    /// x of the picture's left edge.
    float LeftEdgeMetres = 0;
    /// The share of the band's width over which it fades in from the picture.
    float FadeInFraction = 0;

    bool operator==(const SidePanelPlacement&) const = default;
};

} // namespace ViviruZI::AiConversation
