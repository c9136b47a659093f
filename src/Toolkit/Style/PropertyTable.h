#pragma once

#include "Toolkit/ComputedStyle.h"
#include "Toolkit/Style/StyleValue.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ViviruZI::Toolkit {

/// What a change of a property makes necessary, beyond drawing the panel again.
namespace Effects {
inline constexpr unsigned None = 0;
inline constexpr unsigned Layout = 1;
inline constexpr unsigned Mesh = 2;
inline constexpr unsigned Text = 4;
inline constexpr unsigned Inherited = 8;
/// Moves the element and its subtree as a whole, changing nothing that they draw.
inline constexpr unsigned Move = 16;
/// Fades or clips the element and its subtree, whose meshes stay.
inline constexpr unsigned Picture = 32;
} // namespace Effects

/// Everything the toolkit knows about one property.
struct PropertyInfo {
    Property Id;
    std::string_view Name;
    unsigned Affects;
    StyleValue (*Parse)(std::string_view text);
    StyleValue (*Get)(const ComputedStyle& style);
    void (*Set)(ComputedStyle& style, const StyleValue& value);
    void (*Copy)(ComputedStyle& to, const ComputedStyle& from);
    bool (*Equal)(const ComputedStyle& left, const ComputedStyle& right);
};

/// The single properties, without the groups.
std::span<const PropertyInfo> AllProperties();
const PropertyInfo& InfoOf(Property property);

/// A single property or a group by its name in a sheet.
std::optional<Property> FindProperty(std::string_view name);

/// The members of a group in the order of its shorthand, or the property itself.
std::span<const PropertyInfo> MembersOf(Property property);
bool Covers(Property group, Property property);

} // namespace ViviruZI::Toolkit
