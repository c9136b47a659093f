/*
 * Records the style values that code gives to a single element, as a list of property assignments
 * beside a list of variable definitions. The typed setters turn their argument into a `StyleValue`
 * and hand it to the private `Set`, directly or through another setter, while `Parse` takes the
 * same kind of values as text. Setters return the object itself, which is what lets calls chain.
 * `Assignments` and `Variables` give read access to both lists.
 */
#pragma once

#include "Toolkit/Style/StyleValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ViviruZI::Toolkit {

// A declaration is enough here, since the class holds only a reference to the element.
class Element;

/// The values set on one element in code. Setters chain; `Clear` hands a property back to the style sheets.
class InlineStyle {
public:
    // The reference stays bound for the life of this object, so the owner must outlive it.
    explicit InlineStyle(Element& owner) : _owner(owner) {}
    // A copy would refer to the same owner but keep lists of its own, leaving two differing
    // records for one element.
    InlineStyle(const InlineStyle&) = delete;
    InlineStyle& operator=(const InlineStyle&) = delete;

    /// Sets declarations written as in a sheet, without `var()`: "padding: 8px 16px; border-radius: 50%".
    /// Throws `MarkupError`.
    InlineStyle& Parse(std::string_view declarations);
    /// Takes a single property or a group such as `Property::BorderColor`.
    InlineStyle& Clear(Property property);
    /// The tests ask it whether code has set a property inline.
    bool Has(Property property) const;

    /// Defines a variable ("--primary") for this subtree, over any definition in a sheet.
    InlineStyle& SetVariable(std::string_view name, std::string_view value);
    InlineStyle& SetVariable(std::string_view name, Color value);

    // The property table keeps an enum field as a `Keyword` and reads it back with
    // `std::get<Keyword>`, so each enum setter has to wrap its value; a number of another type
    // would not match there.
    InlineStyle& SetDisplay(Display value) { return Set(Property::Display, Keyword(value)); }
    InlineStyle& SetPosition(Positioning value) { return Set(Property::Position, Keyword(value)); }
    InlineStyle& SetLeft(Length value) { return Set(Property::Left, value); }
    InlineStyle& SetTop(Length value) { return Set(Property::Top, value); }
    InlineStyle& SetRight(Length value) { return Set(Property::Right, value); }
    InlineStyle& SetBottom(Length value) { return Set(Property::Bottom, value); }
    // `Inset` is a group, which the property table expands to top, right, bottom and left.
    InlineStyle& SetInset(Length value) { return Set(Property::Inset, value); }
    InlineStyle& SetWidth(Length value) { return Set(Property::Width, value); }
    InlineStyle& SetHeight(Length value) { return Set(Property::Height, value); }
    InlineStyle& SetMinWidth(Length value) { return Set(Property::MinWidth, value); }
    InlineStyle& SetMaxWidth(Length value) { return Set(Property::MaxWidth, value); }
    InlineStyle& SetMaxHeight(Length value) { return Set(Property::MaxHeight, value); }
    InlineStyle& SetAspectRatio(float value) { return Set(Property::AspectRatio, value); }

    InlineStyle& SetFlexDirection(FlexDirection value) { return Set(Property::FlexDirection, Keyword(value)); }
    InlineStyle& SetFlexGrow(float value) { return Set(Property::FlexGrow, value); }
    InlineStyle& SetFlexShrink(float value) { return Set(Property::FlexShrink, value); }
    InlineStyle& SetFlexBasis(Length value) { return Set(Property::FlexBasis, value); }
    InlineStyle& SetAlignItems(Align value) { return Set(Property::AlignItems, Keyword(value)); }
    InlineStyle& SetAlignSelf(Align value) { return Set(Property::AlignSelf, Keyword(value)); }
    InlineStyle& SetJustifyContent(Justify value) { return Set(Property::JustifyContent, Keyword(value)); }
    // One number for the group of `RowGap` and `ColumnGap`.
    InlineStyle& SetGap(float value) { return Set(Property::Gap, value); }

    InlineStyle& SetMarginTop(Length value) { return Set(Property::MarginTop, value); }
    InlineStyle& SetMarginRight(Length value) { return Set(Property::MarginRight, value); }
    InlineStyle& SetMarginBottom(Length value) { return Set(Property::MarginBottom, value); }
    InlineStyle& SetMarginLeft(Length value) { return Set(Property::MarginLeft, value); }
    // Names the group of four sides, not a property with a field of its own.
    InlineStyle& SetPadding(Length value) { return Set(Property::Padding, value); }
    InlineStyle& SetPaddingTop(Length value) { return Set(Property::PaddingTop, value); }
    InlineStyle& SetPaddingRight(Length value) { return Set(Property::PaddingRight, value); }
    InlineStyle& SetPaddingBottom(Length value) { return Set(Property::PaddingBottom, value); }
    InlineStyle& SetPaddingLeft(Length value) { return Set(Property::PaddingLeft, value); }

    // Border widths are plain floats, whereas the radius below is a `Length`. All three border
    // setters address groups of four.
    InlineStyle& SetBorderWidth(float value) { return Set(Property::BorderWidth, value); }
    InlineStyle& SetBorderColor(Color value) { return Set(Property::BorderColor, value); }
    InlineStyle& SetBorderRadius(Length value) { return Set(Property::BorderRadius, value); }

    InlineStyle& SetBackgroundColor(Color value) { return Set(Property::BackgroundColor, value); }
    InlineStyle& SetBackgroundSize(BackgroundSize value) { return Set(Property::BackgroundSize, Keyword(value)); }
    InlineStyle& SetOverflow(Overflow value) { return Set(Property::Overflow, Keyword(value)); }
    InlineStyle& SetVisibility(Visibility value) { return Set(Property::Visibility, Keyword(value)); }
    InlineStyle& SetOpacity(float value) { return Set(Property::Opacity, value); }

    InlineStyle& SetColor(Color value) { return Set(Property::Color, value); }
    InlineStyle& SetFontSize(float value) { return Set(Property::FontSize, value); }
    InlineStyle& SetTextAlign(TextAlign value) { return Set(Property::TextAlign, Keyword(value)); }
    InlineStyle& SetVerticalAlign(VerticalAlign value) { return Set(Property::VerticalAlign, Keyword(value)); }
    InlineStyle& SetDirection(WritingDirection value) { return Set(Property::Direction, Keyword(value)); }

    InlineStyle& SetSize(Length width, Length height) { return SetWidth(width).SetHeight(height); }
    InlineStyle& SetPadding(Length vertical, Length horizontal)
    {
        // The group goes first because it includes left and right, which the next two calls then
        // replace. With 8 and 16, all sides become 8, then left and right become 16.
        return SetPadding(vertical).SetPaddingLeft(horizontal).SetPaddingRight(horizontal);
    }
    /// A null picture shows none, whatever the sheets say. The element keeps the picture alive.
    InlineStyle& SetBackgroundImage(std::shared_ptr<Engine::Texture> picture)
    {
        // A null pointer is still stored as a value, which is how it differs from `Clear`.
        return Set(Property::BackgroundImage, Backdrop{std::move(picture), nullptr});
    }
    InlineStyle& SetTranslate(Length x, Length y) { return Set(Property::Translate, LengthPair{x, y}); }
    // Uniform scaling is the two-axis case with equal factors: 1.5 becomes `Vec2{1.5, 1.5}`.
    InlineStyle& SetScale(float factor) { return SetScale(factor, factor); }
    InlineStyle& SetScale(float x, float y) { return Set(Property::Scale, Vec2{x, y}); }
    // The default axis is z, which turns the element within its own plane. The axis is passed on
    // as given, without being normalised here.
    InlineStyle& SetRotate(float degrees, Vec3 axis = {0, 0, 1})
    {
        return Set(Property::Rotate, Rotation{degrees, axis});
    }
    /// An empty list switches the sheets' transitions off.
    InlineStyle& SetTransitions(std::vector<Transition> list) { return Set(Property::Transition, std::move(list)); }

    // Both getters return the live lists, not snapshots, so no iterator into them may be kept
    // across a call that changes the style.
    const std::vector<Assignment>& Assignments() const { return _assignments; }
    const std::vector<std::pair<std::string, std::string>>& Variables() const { return _variables; }

private:
    // Callers pass temporaries, so a value must be copied if it is to last beyond the call.
    InlineStyle& Set(Property property, const StyleValue& value);

    Element& _owner;
    std::vector<Assignment> _assignments;
    // The pairs own their strings, name first and value second, so the text views given to
    // `SetVariable` need not live on.
    std::vector<std::pair<std::string, std::string>> _variables;
};

} // namespace ViviruZI::Toolkit
