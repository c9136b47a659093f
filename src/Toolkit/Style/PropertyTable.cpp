/*
 * Describes each style property once, in a table that ties its name and effects to functions that
 * parse, read, write, copy and compare its field in `ComputedStyle`. Code elsewhere can thus treat
 * properties alike without knowing their types. `FindProperty` turns a name from a sheet into an
 * id, and `MembersOf` turns that id into the table rows it stands for, one for a single property
 * and several for a group. All lookups rest on one shared rule: the `Property` enumeration, the
 * table and the group ranges run in the same order.
 */
#include "Toolkit/Style/PropertyTable.h"

#include "Toolkit/Style/CssText.h"
#include "Toolkit/Style/ValueParser.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

namespace ViviruZI::Toolkit {
namespace {

// In the order of each enumeration.
// clang-format off
constexpr std::string_view Keywords(Display) { return "flex none"; }
// These overloads are told apart by parameter type alone; the value passed is ignored.
constexpr std::string_view Keywords(Visibility) { return "visible hidden"; }
constexpr std::string_view Keywords(Overflow) { return "visible hidden"; }
constexpr std::string_view Keywords(Positioning) { return "relative absolute"; }
// A word's position is the number of its enumerator: `row` stands third, so it becomes 2. Changing
// the order of the words or of the enumeration alone would give existing sheets another meaning
// without any error.
constexpr std::string_view Keywords(FlexDirection) { return "column column-reverse row row-reverse"; }
constexpr std::string_view Keywords(FlexWrap) { return "nowrap wrap wrap-reverse"; }
// Serves `align-items`, `align-self` and `align-content` alike, so all three accept the same five
// words.
constexpr std::string_view Keywords(Align) { return "auto flex-start center flex-end stretch"; }
constexpr std::string_view Keywords(Justify) { return "flex-start center flex-end space-between space-around space-evenly"; }
constexpr std::string_view Keywords(BackgroundSize) { return "stretch contain cover"; }
constexpr std::string_view Keywords(TextAlign) { return "left center right"; }
constexpr std::string_view Keywords(VerticalAlign) { return "top middle bottom"; }
constexpr std::string_view Keywords(WhiteSpace) { return "normal nowrap"; }
constexpr std::string_view Keywords(TextOverflow) { return "clip ellipsis"; }
constexpr std::string_view Keywords(FontStyle) { return "normal italic"; }
constexpr std::string_view Keywords(TextTransform) { return "none uppercase"; }
constexpr std::string_view Keywords(TextDecoration) { return "none underline"; }
constexpr std::string_view Keywords(WritingDirection) { return "auto ltr rtl"; }
// clang-format on

int KeywordIndex(std::string_view text, std::string_view keywords)
{
    // The list is split anew on each call. Only a whole word that agrees exactly counts, so `Row`
    // does not pass for `row`.
    const auto words = Css::Words(keywords);
    const auto found = std::ranges::find(words, text);
    // `Reject` has to leave by an exception, because going on would return an index one past the
    // last keyword. The message lists the accepted words.
    if (found == words.end())
        Css::Reject(text, "one of: " + std::string(keywords));
    return static_cast<int>(found - words.begin());
}

// Gives each enumeration a parser with the signature that `Define` expects, so that it can be
// passed as a template argument like `ParseLength`.
template <class Enum>
Keyword ParseKeyword(std::string_view text)
{
    // `Enum{}` serves only to choose the overload of `Keywords`. An enumeration without such an
    // overload fails to compile.
    return Keyword(KeywordIndex(text, Keywords(Enum{})));
}

// Builds one table row from a pointer to a member of `ComputedStyle` and a parser. `Field` is the
// member's own type; `Stored` is the type it has inside a `StyleValue`, which is `Keyword` for any
// enum and the field's type otherwise. For `FlexDirection`, `Get` turns the enum into a `Keyword`
// and `Set` casts it back.
template <auto Member, auto Parser>
PropertyInfo Define(Property id, std::string_view name, unsigned effects)
{
    using Field = std::remove_cvref_t<decltype(std::declval<ComputedStyle>().*Member)>;
    using Stored = std::conditional_t<std::is_enum_v<Field>, Keyword, Field>;
    // The lambdas capture nothing, since `Member` and `Parser` are template parameters. That is
    // what lets them convert to the plain function pointers in `PropertyInfo`.
    return {id,
            name,
            effects,
            [](std::string_view text) -> StyleValue { return Parser(text); },
            [](const ComputedStyle& style) -> StyleValue { return static_cast<Stored>(style.*Member); },
            [](ComputedStyle& style, const StyleValue& value) {
                // The value must hold exactly `Stored`; `std::get` throws on any other alternative
                // instead of converting it. A length given to a property that stores a float
                // therefore fails here.
                style.*Member = static_cast<Field>(std::get<Stored>(value));
            },
            [](ComputedStyle& to, const ComputedStyle& from) { to.*Member = from.*Member; },
            [](const ComputedStyle& left, const ComputedStyle& right) { return left.*Member == right.*Member; }};
}

// A shorthand that stands for a run of neighbouring properties. It has no row in the table and no
// field in `ComputedStyle`.
struct Group {
    // The id that `FindProperty` returns for the shorthand, to be expanded by `MembersOf`.
    Property Id;
    std::string_view Name;
    // Both ends belong to the group, and whatever the enumeration places between them belongs to
    // it too.
    Property First;
    Property Last;
};

// Each range needs its members side by side in the enumeration. Sides run top, right, bottom,
// left, and corners run clockwise from the top left. `All` reaches from the first row of the table
// to the last, so a property added at either end needs this range moved with it.
constexpr Group Groups[] = {
    {Property::Inset, "inset", Property::Top, Property::Left},
    {Property::Margin, "margin", Property::MarginTop, Property::MarginLeft},
    {Property::Padding, "padding", Property::PaddingTop, Property::PaddingLeft},
    {Property::BorderWidth, "border-width", Property::BorderTopWidth, Property::BorderLeftWidth},
    {Property::BorderColor, "border-color", Property::BorderTopColor, Property::BorderLeftColor},
    {Property::BorderRadius, "border-radius", Property::BorderTopLeftRadius, Property::BorderBottomLeftRadius},
    {Property::Gap, "gap", Property::RowGap, Property::ColumnGap},
    {Property::All, "all", Property::Display, Property::Transition},
};

} // namespace

// The table is built on the first call and lives until the program ends, so spans, references and
// row pointers taken from it stay valid.
std::span<const PropertyInfo> AllProperties()
{
    using namespace Css;
    using namespace Effects;
    using P = Property;
    using S = ComputedStyle;
    // Shared by the properties that pass down to children and alter the shaped text: 8 | 4 | 2,
    // which is 14.
    constexpr unsigned Font = Inherited | Text | Mesh;
    // A row's position must equal the number of its `Property`, because `InfoOf` indexes by that
    // number. A new property needs its row at the same place as its enumerator. Padding and border
    // widths carry both `Layout` and `Mesh`, while margins carry `Layout` alone.
    static const PropertyInfo Table[] = {
        Define<&S::Display, ParseKeyword<Display>>(P::Display, "display", Layout),
        Define<&S::Position, ParseKeyword<Positioning>>(P::Position, "position", Layout),
        Define<&S::Top, ParseLength>(P::Top, "top", Layout),
        Define<&S::Right, ParseLength>(P::Right, "right", Layout),
        Define<&S::Bottom, ParseLength>(P::Bottom, "bottom", Layout),
        Define<&S::Left, ParseLength>(P::Left, "left", Layout),
        Define<&S::Width, ParseLength>(P::Width, "width", Layout),
        Define<&S::Height, ParseLength>(P::Height, "height", Layout),
        Define<&S::MinWidth, ParseLength>(P::MinWidth, "min-width", Layout),
        Define<&S::MinHeight, ParseLength>(P::MinHeight, "min-height", Layout),
        Define<&S::MaxWidth, ParseLength>(P::MaxWidth, "max-width", Layout),
        Define<&S::MaxHeight, ParseLength>(P::MaxHeight, "max-height", Layout),
        Define<&S::AspectRatio, ParseRatio>(P::AspectRatio, "aspect-ratio", Layout),
        Define<&S::FlexDirection, ParseKeyword<FlexDirection>>(P::FlexDirection, "flex-direction", Layout),
        Define<&S::FlexWrap, ParseKeyword<FlexWrap>>(P::FlexWrap, "flex-wrap", Layout),
        Define<&S::FlexGrow, ParseNumber>(P::FlexGrow, "flex-grow", Layout),
        Define<&S::FlexShrink, ParseNumber>(P::FlexShrink, "flex-shrink", Layout),
        Define<&S::FlexBasis, ParseLength>(P::FlexBasis, "flex-basis", Layout),
        Define<&S::AlignItems, ParseKeyword<Align>>(P::AlignItems, "align-items", Layout),
        Define<&S::AlignSelf, ParseKeyword<Align>>(P::AlignSelf, "align-self", Layout),
        Define<&S::AlignContent, ParseKeyword<Align>>(P::AlignContent, "align-content", Layout),
        Define<&S::JustifyContent, ParseKeyword<Justify>>(P::JustifyContent, "justify-content", Layout),
        Define<&S::RowGap, ParsePixels>(P::RowGap, "row-gap", Layout),
        Define<&S::ColumnGap, ParsePixels>(P::ColumnGap, "column-gap", Layout),
        Define<&S::MarginTop, ParseLength>(P::MarginTop, "margin-top", Layout),
        Define<&S::MarginRight, ParseLength>(P::MarginRight, "margin-right", Layout),
        Define<&S::MarginBottom, ParseLength>(P::MarginBottom, "margin-bottom", Layout),
        Define<&S::MarginLeft, ParseLength>(P::MarginLeft, "margin-left", Layout),
        Define<&S::PaddingTop, ParseLength>(P::PaddingTop, "padding-top", Layout | Mesh),
        Define<&S::PaddingRight, ParseLength>(P::PaddingRight, "padding-right", Layout | Mesh),
        Define<&S::PaddingBottom, ParseLength>(P::PaddingBottom, "padding-bottom", Layout | Mesh),
        Define<&S::PaddingLeft, ParseLength>(P::PaddingLeft, "padding-left", Layout | Mesh),
        Define<&S::BorderTopWidth, ParsePixels>(P::BorderTopWidth, "border-top-width", Layout | Mesh),
        Define<&S::BorderRightWidth, ParsePixels>(P::BorderRightWidth, "border-right-width", Layout | Mesh),
        Define<&S::BorderBottomWidth, ParsePixels>(P::BorderBottomWidth, "border-bottom-width", Layout | Mesh),
        Define<&S::BorderLeftWidth, ParsePixels>(P::BorderLeftWidth, "border-left-width", Layout | Mesh),
        Define<&S::BorderTopColor, ParseColor>(P::BorderTopColor, "border-top-color", Mesh),
        Define<&S::BorderRightColor, ParseColor>(P::BorderRightColor, "border-right-color", Mesh),
        Define<&S::BorderBottomColor, ParseColor>(P::BorderBottomColor, "border-bottom-color", Mesh),
        Define<&S::BorderLeftColor, ParseColor>(P::BorderLeftColor, "border-left-color", Mesh),
        Define<&S::BorderTopLeftRadius, ParseLength>(P::BorderTopLeftRadius, "border-top-left-radius", Mesh),
        Define<&S::BorderTopRightRadius, ParseLength>(P::BorderTopRightRadius, "border-top-right-radius", Mesh),
        Define<&S::BorderBottomRightRadius, ParseLength>(P::BorderBottomRightRadius, "border-bottom-right-radius",
                                                         Mesh),
        Define<&S::BorderBottomLeftRadius, ParseLength>(P::BorderBottomLeftRadius, "border-bottom-left-radius", Mesh),
        Define<&S::BackgroundColor, ParseColor>(P::BackgroundColor, "background-color", Mesh),
        Define<&S::BackgroundImage, ParseBackdrop>(P::BackgroundImage, "background-image", Mesh),
        Define<&S::BackgroundSize, ParseKeyword<BackgroundSize>>(P::BackgroundSize, "background-size", Mesh),
        Define<&S::BackgroundPosition, ParsePlace>(P::BackgroundPosition, "background-position", Mesh),
        Define<&S::BackgroundTint, ParseColor>(P::BackgroundTint, "background-tint", Mesh),
        Define<&S::BoxShadow, ParseShadow>(P::BoxShadow, "box-shadow", Mesh),
        Define<&S::Overflow, ParseKeyword<Overflow>>(P::Overflow, "overflow", Picture),
        Define<&S::Visibility, ParseKeyword<Visibility>>(P::Visibility, "visibility", Inherited),
        Define<&S::Opacity, ParseNumber>(P::Opacity, "opacity", Picture),
        Define<&S::Translate, ParseTranslation>(P::Translate, "translate", Move),
        Define<&S::Scale, ParseScale>(P::Scale, "scale", Move),
        Define<&S::Rotate, ParseRotation>(P::Rotate, "rotate", Move),
        Define<&S::TransformOrigin, ParsePlace>(P::TransformOrigin, "transform-origin", Move),
        Define<&S::Color, ParseColor>(P::Color, "color", Inherited | Mesh),
        Define<&S::FontFamily, ParseFontFamily>(P::FontFamily, "font-family", Font),
        Define<&S::FontSize, ParsePixels>(P::FontSize, "font-size", Font),
        Define<&S::FontWeight, ParseFontWeight>(P::FontWeight, "font-weight", Font),
        Define<&S::FontStyle, ParseKeyword<FontStyle>>(P::FontStyle, "font-style", Font),
        Define<&S::LetterSpacing, ParsePixels>(P::LetterSpacing, "letter-spacing", Font),
        Define<&S::LineHeight, ParseLineHeight>(P::LineHeight, "line-height", Font),
        Define<&S::LineClamp, ParseCount>(P::LineClamp, "line-clamp", Text | Mesh),
        Define<&S::TextAlign, ParseKeyword<TextAlign>>(P::TextAlign, "text-align", Inherited | Mesh),
        Define<&S::VerticalAlign, ParseKeyword<VerticalAlign>>(P::VerticalAlign, "vertical-align", Inherited | Mesh),
        Define<&S::WhiteSpace, ParseKeyword<WhiteSpace>>(P::WhiteSpace, "white-space", Font),
        Define<&S::TextOverflow, ParseKeyword<TextOverflow>>(P::TextOverflow, "text-overflow", Text | Mesh),
        Define<&S::TextTransform, ParseKeyword<TextTransform>>(P::TextTransform, "text-transform", Font),
        Define<&S::TextDecoration, ParseKeyword<TextDecoration>>(P::TextDecoration, "text-decoration",
                                                                 Inherited | Mesh),
        Define<&S::Direction, ParseKeyword<WritingDirection>>(P::Direction, "direction", Font),
        Define<&S::Transitions, ParseTransitions>(P::Transition, "transition", None),
    };
    return Table;
}

// Takes single properties only, since a group has no row; pass a group to `MembersOf` instead.
const PropertyInfo& InfoOf(Property property)
{
    // The id serves directly as the index, so the lookup needs no search.
    const auto& info = AllProperties()[static_cast<std::size_t>(property)];
    // Catches a row out of place in builds with assertions; other builds do not make this
    // comparison.
    assert(info.Id == property && "the table follows the order of the enumeration");
    return info;
}

// Names are compared exactly, by a linear search. An unknown name gives an empty result and no
// error, which leaves the caller to decide what it means.
std::optional<Property> FindProperty(std::string_view name)
{
    for (const auto& info : AllProperties())
        if (info.Name == name)
            return info.Id;
    // Groups come second and return their own id: `padding` gives `Property::Padding`, not its
    // four sides.
    for (const auto& group : Groups)
        if (group.Name == name)
            return group.Id;
    return std::nullopt;
}

// The span points into the table itself, so nothing is copied and the result may be kept.
std::span<const PropertyInfo> MembersOf(Property property)
{
    // `InfoOf` gives the last member, and one row further is the end of the span. For `Padding`
    // this runs from `PaddingTop` to `PaddingLeft`, four rows. For `All` the end is that of the
    // table.
    for (const auto& group : Groups)
        if (group.Id == property)
            return {&InfoOf(group.First), &InfoOf(group.Last) + 1};
    // A single property is a span of one, so callers can loop without asking which kind they have.
    return {&InfoOf(property), 1};
}

// Tells whether `property` lies within the run that `group` stands for. A single property given as
// `group` covers itself alone.
bool Covers(Property group, Property property)
{
    const auto members = MembersOf(group);
    // Comparing the ends is enough because members are neighbours in the enumeration. `Padding`
    // covers `PaddingRight`, which lies between `PaddingTop` and `PaddingLeft`.
    return property >= members.front().Id && property <= members.back().Id;
}

} // namespace ViviruZI::Toolkit
