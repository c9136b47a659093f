/*
 * Holds the properties and variables that code sets on one element, which the cascade applies over
 * the sheets. Text goes through a cache of parsed declarations and then, like single values,
 * through `Set`. Changed properties mark the style stale for `Values`, while variables need
 * `Rules`, because sheet declarations may expand to something else.
 */
#include "Toolkit/Style/InlineStyle.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Style/Declaration.h"
#include "Toolkit/Style/PropertyTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace ViviruZI::Toolkit {
namespace {

// `is_transparent` lets the map be searched with a view, without building a string for each
// lookup.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// Elements of one kind are mostly styled by the same text, such as each card of a long list, which is read once.
const std::vector<Assignment>& Read(std::string_view declarations)
{
    // A full cache is emptied as a whole, so a returned reference is good only until the next call
    // on the same thread. Each thread has its own, which needs no lock. Faulty text throws before
    // it is stored and is parsed again each time.
    constexpr size_t MostTexts = 4096;
    thread_local std::unordered_map<std::string, std::vector<Assignment>, TextHash, std::equal_to<>> read;
    if (const auto found = read.find(declarations); found != read.end())
        return found->second;
    auto assignments = ParseDeclarations(declarations);
    if (read.size() == MostTexts)
        read.clear();
    return read.emplace(declarations, std::move(assignments)).first->second;
}

} // namespace

InlineStyle& InlineStyle::Parse(std::string_view declarations)
{
    for (const auto& assignment : Read(declarations))
        Set(assignment.Of, assignment.Value);
    return *this;
}

InlineStyle& InlineStyle::Set(Property property, const StyleValue& value)
{
    // A group property is stored as its members, each at most once. Setting an equal value again
    // marks nothing stale.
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
    // Clearing a group removes whichever of its members are set.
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
    // Removing the old entry first keeps each name unique.
    std::erase_if(_variables, [&](const auto& variable) { return variable.first == name; });
    _variables.emplace_back(name, value);
    _owner.Parts().Style.Invalidate(Staleness::Rules);
    return *this;
}

InlineStyle& InlineStyle::SetVariable(std::string_view name, Color value)
{
    // The colour channels are scaled by 255 and alpha is not: 0.2 red becomes about 51, while an
    // alpha of 0.5 stays 0.5.
    return SetVariable(name, fmt::format("rgba({}, {}, {}, {})", value.R * 255, value.G * 255, value.B * 255, value.A));
}

} // namespace ViviruZI::Toolkit
