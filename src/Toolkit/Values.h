#pragma once

#include "Toolkit/Geometry.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Toolkit {

/// Pixels, a percentage or `auto`. A plain number converts to pixels.
struct Length {
    enum class Units { Pixels, Percent, Auto };

    constexpr Length(float pixels = 0) : Value(pixels) {}
    constexpr Length(float value, Units unit) : Value(value), Unit(unit) {}

    /// In pixels, where 100 % is `whole` and auto is 0.
    constexpr float Of(float whole) const { return Unit == Units::Percent ? Value * whole / 100 : Value; }
    bool operator==(const Length&) const = default;

    float Value = 0;
    Units Unit = Units::Pixels;
};

constexpr Length Percent(float value)
{
    return {value, Length::Units::Percent};
}
inline constexpr Length Auto{0, Length::Units::Auto};

struct LengthPair {
    Length X;
    Length Y;

    bool operator==(const LengthPair&) const = default;
};

/// As in CSS: clockwise about the default axis, and a negative angle about (0, 1, 0) brings the right edge nearer.
struct Rotation {
    float Degrees = 0;
    Vec3 Axis{0, 0, 1};

    bool operator==(const Rotation&) const = default;
};

enum class Display { Flex, None };
enum class Visibility { Visible, Hidden };
enum class Overflow { Visible, Hidden };
enum class Positioning { Relative, Absolute };
enum class FlexDirection { Column, ColumnReverse, Row, RowReverse };
enum class FlexWrap { NoWrap, Wrap, WrapReverse };
enum class Align { Auto, FlexStart, Center, FlexEnd, Stretch };
enum class Justify { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly };
enum class BackgroundSize { Stretch, Contain, Cover };
enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
enum class WhiteSpace { Normal, NoWrap };
enum class TextOverflow { Clip, Ellipsis };
enum class FontStyle { Normal, Italic };
enum class TextTransform { None, Uppercase };
enum class TextDecoration { None, Underline };
/// The base direction of paragraphs. It orders the text and leaves the alignment alone.
enum class WritingDirection { Auto, LeftToRight, RightToLeft };

inline constexpr float NormalWeight = 400;
inline constexpr float BoldWeight = 700;

struct Shadow {
    Vec2 Offset{};
    float Blur = 0;
    float Spread = 0;
    Color Tint{0, 0, 0, 0};
    /// Only the band around the box, as the focus ring: a filled shadow would show through a box without a
    /// background and take the contrast from its text.
    bool IsRing = false;
    /// Beside a ring, a pixel on the box's side and the ring's width on the other: with a light halo round a dark
    /// ring, one of the two stands out from any ground, a picture too.
    Color Halo{0, 0, 0, 0};

    bool operator==(const Shadow&) const = default;
};

struct Gradient {
    struct Stop {
        float Position = 0;
        Color Tint;
    };

    /// 0 runs upwards, 90 to the right.
    float Degrees = 180;
    /// At least two, in ascending order from 0 to 1.
    std::vector<Stop> Stops;
};

/// What covers the background colour: a picture, a gradient or nothing.
struct Backdrop {
    std::shared_ptr<Engine::Texture> Picture;
    std::shared_ptr<const Gradient> Ramp;
    /// A picture that a sheet names. It is loaded when it is first drawn, so styling needs no graphics.
    std::string Asset;

    bool operator==(const Backdrop&) const = default;
};

/// A timing curve, given as the control points of a cubic Bézier.
struct Easing {
    static const Easing Linear, Ease, EaseIn, EaseOut, EaseInOut, EaseOutCubic, EaseOutBack;

    float operator()(float progress) const;
    bool operator==(const Easing&) const = default;

    float X1 = 0, Y1 = 0, X2 = 1, Y2 = 1;
};

inline constexpr Easing Easing::Linear{0, 0, 1, 1};
inline constexpr Easing Easing::Ease{0.25f, 0.1f, 0.25f, 1};
inline constexpr Easing Easing::EaseIn{0.42f, 0, 1, 1};
inline constexpr Easing Easing::EaseOut{0, 0, 0.58f, 1};
inline constexpr Easing Easing::EaseInOut{0.42f, 0, 0.58f, 1};
inline constexpr Easing Easing::EaseOutCubic{0.33f, 1, 0.68f, 1};
inline constexpr Easing Easing::EaseOutBack{0.34f, 1.56f, 0.64f, 1};

// clang-format off
enum class Property {
    Display, Position, Top, Right, Bottom, Left,
    Width, Height, MinWidth, MinHeight, MaxWidth, MaxHeight, AspectRatio,
    FlexDirection, FlexWrap, FlexGrow, FlexShrink, FlexBasis,
    AlignItems, AlignSelf, AlignContent, JustifyContent, RowGap, ColumnGap,
    MarginTop, MarginRight, MarginBottom, MarginLeft,
    PaddingTop, PaddingRight, PaddingBottom, PaddingLeft,
    BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth,
    BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor,
    BorderTopLeftRadius, BorderTopRightRadius, BorderBottomRightRadius, BorderBottomLeftRadius,
    BackgroundColor, BackgroundImage, BackgroundSize, BackgroundPosition, BackgroundTint, BoxShadow,
    Overflow, Visibility, Opacity, Translate, Scale, Rotate, TransformOrigin,
    Color, FontFamily, FontSize, FontWeight, FontStyle, LetterSpacing, LineHeight, LineClamp,
    TextAlign, VerticalAlign, WhiteSpace, TextOverflow, TextTransform, TextDecoration, Direction,
    Transition,

    /// The groups below stand for several properties at once.
    Inset, Margin, Padding, BorderWidth, BorderColor, BorderRadius, Gap, All
};
// clang-format on

struct Transition {
    Property Of = Property::All;
    std::chrono::milliseconds Duration{};
    Easing Curve = Easing::Ease;
    std::chrono::milliseconds Delay{};

    bool operator==(const Transition&) const = default;
};

} // namespace ViviruZI::Toolkit
