/*
 * Holds the values that styling arrives at for one element, many of them with a default written
 * here that stands until something sets them. It is plain data: the members fall into groups for
 * layout, box, visibility and transform, text, and transitions, and nothing here checks that they
 * fit together. A length may be automatic or a percentage, so it becomes a size only once layout
 * supplies what it is relative to.
 */
#pragma once

#include "Toolkit/Values.h"

#include <string>
#include <vector>

namespace ViviruZI::Toolkit {

/// Every property of an element after the cascade. Lengths stay as they were written; `Element::Layout` has the
/// pixels that came of them.
struct ComputedStyle {
    // Many members share their type's name and hide it inside the struct, so those types are
    // written with `Toolkit::`. `Display::Flex` needs no such help, as a name before `::` is
    // looked up among types and namespaces only.
    Toolkit::Display Display = Display::Flex;
    Positioning Position = Positioning::Relative;
    Length Left = Auto, Top = Auto, Right = Auto, Bottom = Auto;
    Length Width = Auto, Height = Auto, MinWidth = Auto, MinHeight = Auto, MaxWidth = Auto, MaxHeight = Auto;
    /// 0 for none.
    float AspectRatio = 0;
    // Children stack downwards by default, unlike in CSS, where a flex container starts as a row.
    Toolkit::FlexDirection FlexDirection = FlexDirection::Column;
    Toolkit::FlexWrap FlexWrap = FlexWrap::NoWrap;
    float FlexGrow = 0, FlexShrink = 1;
    Length FlexBasis = Auto;
    Align AlignItems = Align::Stretch, AlignSelf = Align::Auto, AlignContent = Align::FlexStart;
    Justify JustifyContent = Justify::FlexStart;
    float RowGap = 0, ColumnGap = 0;
    Length MarginTop, MarginRight, MarginBottom, MarginLeft;
    Length PaddingTop, PaddingRight, PaddingBottom, PaddingLeft;

    // A border needs both a width and a colour to show: the defaults are zero wide and fully
    // transparent.
    float BorderTopWidth = 0, BorderRightWidth = 0, BorderBottomWidth = 0, BorderLeftWidth = 0;
    Toolkit::Color BorderTopColor{0, 0, 0, 0}, BorderRightColor{0, 0, 0, 0};
    Toolkit::Color BorderBottomColor{0, 0, 0, 0}, BorderLeftColor{0, 0, 0, 0};
    Length BorderTopLeftRadius, BorderTopRightRadius, BorderBottomRightRadius, BorderBottomLeftRadius;
    Toolkit::Color BackgroundColor{0, 0, 0, 0};
    Backdrop BackgroundImage;
    Toolkit::BackgroundSize BackgroundSize = BackgroundSize::Stretch;
    LengthPair BackgroundPosition{Percent(50), Percent(50)};
    Toolkit::Color BackgroundTint{1, 1, 1, 1};
    Shadow BoxShadow;

    Toolkit::Overflow Overflow = Overflow::Visible;
    Toolkit::Visibility Visibility = Visibility::Visible;
    float Opacity = 1;
    LengthPair Translate;
    Vec2 Scale{1, 1};
    Rotation Rotate;
    LengthPair TransformOrigin{Percent(50), Percent(50)};

    Toolkit::Color Color{0, 0, 0, 1};
    std::string FontFamily = "Inter";
    // With the automatic line height of 120 %, a size of 14 gives lines of 16.8 pixels.
    float FontSize = 14;
    float FontWeight = NormalWeight;
    Toolkit::FontStyle FontStyle = FontStyle::Normal;
    float LetterSpacing = 0;
    /// Pixels, or a percentage of the font size; auto is 120 %.
    Length LineHeight = Auto;
    /// The most lines shown; 0 for no limit.
    float LineClamp = 0;
    Toolkit::TextAlign TextAlign = TextAlign::Left;
    Toolkit::VerticalAlign VerticalAlign = VerticalAlign::Top;
    Toolkit::WhiteSpace WhiteSpace = WhiteSpace::Normal;
    Toolkit::TextOverflow TextOverflow = TextOverflow::Clip;
    Toolkit::TextTransform TextTransform = TextTransform::None;
    Toolkit::TextDecoration TextDecoration = TextDecoration::None;
    WritingDirection Direction = WritingDirection::Auto;

    std::vector<Transition> Transitions;
};

} // namespace ViviruZI::Toolkit
