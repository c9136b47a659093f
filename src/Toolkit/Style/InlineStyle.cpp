#include "Toolkit/Style/InlineStyle.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Style/Declaration.h"
#include "Toolkit/Style/PropertyTable.h"

#include <fmt/format.h>

#include <algorithm>

namespace ViviruZI::Toolkit {

InlineStyle& InlineStyle::Parse(std::string_view declarations)
{
    for (const auto& assignment : ParseDeclarations(declarations))
        Set(assignment.Of, assignment.Value);
    return *this;
}

InlineStyle& InlineStyle::Set(Property property, const StyleValue& value)
{
    for (const auto& member : MembersOf(property)) {
        const auto existing = std::ranges::find(_assignments, member.Id, &Assignment::Of);
        if (existing == _assignments.end())
            _assignments.push_back({member.Id, value});
        else if (existing->Value == value)
            continue;
        else
            existing->Value = value;
        _owner.Parts().Style.Invalidate(Staleness::Values);
    }
    return *this;
}

InlineStyle& InlineStyle::Clear(Property property)
{
    if (std::erase_if(_assignments, [&](const Assignment& assignment) { return Covers(property, assignment.Of); }) > 0)
        _owner.Parts().Style.Invalidate(Staleness::Values);
    return *this;
}

bool InlineStyle::Has(Property property) const
{
    return std::ranges::any_of(_assignments,
                               [&](const Assignment& assignment) { return Covers(property, assignment.Of); });
}

InlineStyle& InlineStyle::SetVariable(std::string_view name, std::string_view value)
{
    std::erase_if(_variables, [&](const auto& variable) { return variable.first == name; });
    _variables.emplace_back(name, value);
    _owner.Parts().Style.Invalidate(Staleness::Rules);
    return *this;
}

InlineStyle& InlineStyle::SetVariable(std::string_view name, Color value)
{
    return SetVariable(name, fmt::format("rgba({}, {}, {}, {})", value.R * 255, value.G * 255, value.B * 255, value.A));
}

} // namespace ViviruZI::Toolkit
