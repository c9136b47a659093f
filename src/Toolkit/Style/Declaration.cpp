/*
 * Turns "name: value" text into assignments to single properties. `ParseDeclaration` picks the
 * way: properties in the table parse themselves or spread over their members, and the compound
 * shorthands have a parser each. `Declaration` does this once when constructed if the value is
 * fixed; with variables it waits for `Resolve`, which caches a result for each expanded text.
 */
#include "Toolkit/Style/Declaration.h"

#include "Core/Log.h"
#include "Toolkit/LogCategories.h"
#include "Toolkit/MarkupError.h"
#include "Toolkit/Style/CssText.h"
#include "Toolkit/Style/PropertyTable.h"
#include "Toolkit/Style/ValueParser.h"
#include "Toolkit/Style/VariableScope.h"

#include <algorithm>

namespace ViviruZI::Toolkit {
namespace {

constexpr std::string_view CompoundShorthands[] = {"border",      "border-top", "border-right", "border-bottom",
                                                   "border-left", "background", "flex"};

void RequireKnown(std::string_view name)
{
    // "all" is refused whatever the table says. A name that passes is either in the table or one
    // of the compound shorthands, which the final fallthrough in `ParseDeclaration` relies on.
    if (name == "all" || (!FindProperty(name) && std::ranges::count(CompoundShorthands, name) == 0))
        Css::Reject(name, "a property");
}

/// One to four values that run clockwise, where a missing one repeats its opposite.
std::vector<Assignment> ParseGroup(std::span<const PropertyInfo> members, std::string_view value)
{
    auto words = Css::Words(value);
    if (words.empty() || words.size() > members.size())
        Css::Reject(value, fmt::format("one to {} values", members.size()));
    // With four members, "1 2 3" appends the word at 3 - 2 = 1 and becomes 1 2 3 2; "1 2" becomes
    // 1 2 1 2, and "1" fills all four.
    while (words.size() < members.size())
        words.push_back(words[words.size() < 2 ? 0 : words.size() - 2]);
    std::vector<Assignment> assignments;
    for (std::size_t i = 0; i < members.size(); ++i)
        assignments.push_back({members[i].Id, members[i].Parse(words[i])});
    return assignments;
}

// Words may come in any order. Width and colour are both assigned even if not given, so "border:
// none" sets zero width and a clear colour over what weaker rules said.
std::vector<Assignment> ParseBorder(std::string_view name, std::string_view value)
{
    float width = 0;
    Color color = Engine::Colors::Clear;
    for (const auto word : Css::Words(value)) {
        if (const auto given = Css::TryParseColor(word))
            color = *given;
        else if (word != "solid" && word != "none")
            width = Css::ParsePixels(word);
    }
    std::vector<Assignment> assignments;
    for (const auto& side : MembersOf(*FindProperty(fmt::format("{}-width", name))))
        assignments.push_back({side.Id, width});
    for (const auto& side : MembersOf(*FindProperty(fmt::format("{}-color", name))))
        assignments.push_back({side.Id, color});
    return assignments;
}

// A word that is not a colour must be a backdrop. Both properties are assigned, so a plain colour
// also resets the image.
std::vector<Assignment> ParseBackground(std::string_view value)
{
    Color color = Engine::Colors::Clear;
    Backdrop backdrop;
    for (const auto word : Css::Words(value)) {
        if (const auto given = Css::TryParseColor(word))
            color = *given;
        else
            backdrop = Css::ParseBackdrop(word);
    }
    return {{Property::BackgroundColor, color}, {Property::BackgroundImage, backdrop}};
}

// Missing parts get defaults: "2" grows by 2, shrinks by 1 and has a default `Length` as its
// basis.
std::vector<Assignment> ParseFlex(std::string_view value)
{
    const auto words = Css::Words(value == "none" ? "0 0 auto" : value == "auto" ? "1 1 auto" : value);
    if (words.empty() || words.size() > 3)
        Css::Reject(value, "a growth, a shrinkage and a basis");
    return {{Property::FlexGrow, Css::ParseNumber(words[0])},
            {Property::FlexShrink, words.size() > 1 ? Css::ParseNumber(words[1]) : 1.0f},
            {Property::FlexBasis, words.size() > 2 ? Css::ParseLength(words[2]) : Length()}};
}

} // namespace

std::vector<Assignment> ParseDeclaration(std::string_view name, std::string_view value)
{
    RequireKnown(name);
    if (const auto property = FindProperty(name)) {
        const auto members = MembersOf(*property);
        return members.size() > 1 ? ParseGroup(members, value)
                                  : std::vector<Assignment>{{*property, members[0].Parse(value)}};
    }
    if (name == "flex")
        return ParseFlex(value);
    return name == "background" ? ParseBackground(value) : ParseBorder(name, value);
}

std::vector<Assignment> ParseDeclarations(std::string_view text)
{
    std::vector<Assignment> assignments;
    // Semicolons inside quotes or parentheses do not split, and only the first colon separates the
    // name, so a value may contain more. One faulty declaration throws and the whole list is lost.
    for (const auto declaration : Css::Pieces(text, ";")) {
        const auto colon = declaration.find(':');
        if (colon == std::string_view::npos)
            Css::Reject(declaration, "a declaration");
        std::ranges::move(
            ParseDeclaration(Css::Strip(declaration.substr(0, colon)), Css::Strip(declaration.substr(colon + 1))),
            std::back_inserter(assignments));
    }
    return assignments;
}

Declaration::Declaration(std::string_view name, std::string_view value, std::string place)
    : _name(name), _value(value), _place(std::move(place)), _usesVariables(value.find("var(") != std::string_view::npos)
{
    // An unknown name throws here even when the value uses variables; a faulty value throws here
    // only when it uses none.
    RequireKnown(name);
    if (!_usesVariables)
        _fixed = ParseDeclaration(name, value);
}

const std::vector<Assignment>& Declaration::Resolve(const VariableScope* variables) const
{
    if (!_usesVariables)
        return _fixed;
    // Elements whose variables expand to the same text share an entry. Map nodes do not move when
    // others are added, so references handed out earlier stay valid. A value that fails to parse
    // leaves its entry empty, which is why it is neither parsed nor logged again.
    const auto [entry, isNew] = _byExpandedValue.try_emplace(ExpandVariables(_value, variables));
    if (isNew) {
        try {
            entry->second = ParseDeclaration(_name, entry->first);
        } catch (const MarkupError& error) {
            Log::Warning(Logs::Toolkit, "{}: {}", _place, error.what());
        }
    }
    return entry->second;
}

} // namespace ViviruZI::Toolkit
