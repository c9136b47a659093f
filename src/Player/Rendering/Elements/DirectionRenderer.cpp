/*
 * Draws a direction arrow as a slab with a darker side and makes its root clickable. The shapes
 * have fixed coordinates in a box of about 82 by 70 pixels, the size that GetPlaceholderSize gives
 * a direction, so the two must change together.
 */
#include "Player/Rendering/Elements/DirectionRenderer.h"

namespace ViviruZI::Player {
namespace {

using namespace Toolkit;

/// The side of the arrow's slab, seen under its foot and under its head.
void FillEdge(Painter& painter, Vec2 from, Vec2 to, Color color)
{
    constexpr float Radius = 1.73f;
    const Vec2 topRight(to.x, from.y), bottomLeft(from.x, to.y);
    // Starting halfway along the top edge, here at (41, 60.2) for the foot, leaves room for all
    // four corners to be rounded as arcs.
    painter.BeginPath().MoveTo((from + topRight) / 2.0f);
    painter.ArcTo(topRight, to, Radius).ArcTo(to, bottomLeft, Radius);
    painter.ArcTo(bottomLeft, from, Radius).ArcTo(from, topRight, Radius);
    painter.ClosePath().Fill(color);
}

void FillArrow(Painter& painter, Color color)
{
    painter.BeginPath()
        .MoveTo({1.80257, 63.0973})
        .BezierTo({0.844075, 63.0973}, {-0.288293, 62.4163}, {0.0666933, 61.3717})
        .BezierTo({0.384937, 60.4387}, {16.0657, 27.797}, {19.4183, 20.8188})
        .LineTo({5.50231, 20.8188})
        .BezierTo({5.17739, 20.8189}, {4.86194, 20.7103}, {4.60669, 20.5105})
        .BezierTo({4.35144, 20.3106}, {4.17129, 20.0311}, {4.09531, 19.7171})
        .BezierTo({4.01932, 19.403}, {4.0518, 19.0727}, {4.1877, 18.7793})
        .BezierTo({4.3236, 18.4859}, {4.555, 18.2465}, {4.84444, 18.0997})
        .LineTo({40.201, 0.157216})
        .BezierTo({40.4046, 0.053851}, {40.63, 0}, {40.8587, 0})
        .BezierTo({41.0874, 0}, {41.3128, 0.053851}, {41.5164, 0.157216})
        .LineTo({76.8727, 18.0997})
        .BezierTo({77.1621, 18.2465}, {77.3934, 18.4858}, {77.5293, 18.7792})
        .BezierTo({77.6652, 19.0726}, {77.6978, 19.4029}, {77.6218, 19.7169})
        .BezierTo({77.5459, 20.031}, {77.3658, 20.3104}, {77.1106, 20.5103})
        .BezierTo({76.8554, 20.7102}, {76.54, 20.8189}, {76.2151, 20.8188})
        .LineTo({62.9357, 20.8188})
        .BezierTo({65.2586, 25.7429}, {81.6447, 60.4884}, {81.9397, 61.3717})
        .BezierTo({82.258, 62.3208}, {81.1624, 63.0973}, {80.2039, 63.0973})
        .ClosePath()
        .Fill(color);
}

} // namespace

DirectionRenderer::DirectionRenderer(std::shared_ptr<const PlaybackElement> element, const RenderContext& context)
    : ElementRenderer(std::move(element), "direction")
{
    // The colour is captured by value, because the drawing can run after the constructor, when
    // `context` may be gone.
    _root.WithClass("player-direction")->AddDrawing([color = context.PrimaryColor](Painter& painter) {
        const Color shadow{color.R * ShadowDarken, color.G * ShadowDarken, color.B * ShadowDarken, color.A};
        // The edges come first, so that the arrow covers their upper parts. The foot ends at 63.1
        // and its edge at 70, which leaves about 7 pixels in sight; under the head, from 20.8 to
        // 24.6, it is about 4.
        FillEdge(painter, {0, 60.2213}, {81.991, 70}, shadow);
        FillEdge(painter, {4.02141, 17.9428}, {77.6513, 24.5578}, shadow);
        FillArrow(painter, color);
    });
    ActivateOnClick(_root);
}

} // namespace ViviruZI::Player
