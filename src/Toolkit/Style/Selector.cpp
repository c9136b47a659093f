/*
 * Parses selectors into compounds and matches them against elements. The constructor splits at `>`
 * and then at spaces, and `AddCompound` reads each word and adds to the specificity. Matching runs
 * from right to left: the last compound is tested on the element itself, the earlier ones on its
 * ancestors.
 */
#include "Toolkit/Style/Selector.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Style/CssText.h"
#include "Toolkit/Style/ValueParser.h"

#include <algorithm>
#include <map>

namespace ViviruZI::Toolkit {
namespace {

constexpr int TypeWeight = 1;
constexpr int ClassWeight = 1 << 8;
// The steps of 256 keep the levels apart: `Button.primary:hover` weighs 1 + 256 + 256 = 513, still
// far below one name at 65536.
constexpr int NameWeight = 1 << 16;

// Cuts the leading name off `text`; the result is empty if no name character comes first.
std::string_view TakeName(std::string_view& text)
{
    const auto length = static_cast<std::size_t>(std::ranges::find_if_not(text, Css::IsNameCharacter) - text.begin());
    const auto name = text.substr(0, length);
    text.remove_prefix(length);
    return name;
}

bool MatchesCompound(const Selector::Compound& compound, const Element& element, const Element* root, bool isSubject)
{
    for (const auto& name : compound.Classes)
        if (!element.HasClass(name))
            return false;
    // With a null `root` a `:root` compound matches nothing.
    if ((compound.IsRoot && &element != root) || (!compound.Name.empty() && compound.Name != element.Name()) ||
        (!compound.Type.empty() && compound.Type != element.TypeName()))
        return false;
    return compound.RequiredStates == 0 || element.Parts().Style.TestStates(compound.RequiredStates, !isSubject);
}

} // namespace

Selector::Selector(std::string_view text)
{
    const auto chains = Css::Pieces(text, ">");
    // Each `>` needs a compound on both sides, so `> Label` is refused: one sign calls for two
    // pieces.
    if (chains.size() != static_cast<std::size_t>(std::ranges::count(text, '>')) + 1)
        Css::Reject(text, "a selector");
    for (const auto chain : chains) {
        // Only the first word after a `>` is a child. In `a b > c d` that is `c`.
        bool isChild = !_compounds.empty();
        for (const auto word : Css::Words(chain))
            AddCompound(word, std::exchange(isChild, false));
    }
}

void Selector::AddCompound(std::string_view text, bool isChild)
{
    static const std::map<std::string_view, unsigned> PseudoClasses{
        {"hover", States::Hover},       {"active", States::Active},
        {"focus", States::Focus},       {"focus-visible", States::FocusVisible},
        {"disabled", States::Disabled}, {"enabled", States::Enabled}};
    Compound compound{.IsChild = isChild};
    auto rest = text;
    if (rest.starts_with('*'))
        rest.remove_prefix(1);
    else
        compound.Type = TakeName(rest);
    // `*` and a missing type add no weight.
    _specificity += compound.Type.empty() ? 0 : TypeWeight;

    while (!rest.empty()) {
        const char sign = rest.front();
        rest.remove_prefix(1);
        const auto name = TakeName(rest);
        if (sign == '#' && !name.empty())
            compound.Name = name;
        else if (sign == '.' && !name.empty())
            compound.Classes.emplace_back(name);
        else if (sign == ':' && name == "root")
            compound.IsRoot = true;
        else if (sign == ':' && PseudoClasses.contains(name))
            compound.RequiredStates |= PseudoClasses.at(name);
        else
            Css::Reject(text, "a selector");
        // `:root` and the states weigh as much as a class.
        _specificity += sign == '#' ? NameWeight : ClassWeight;
    }
    _compounds.push_back(std::move(compound));
}

bool Selector::Matches(const Element& element, const Element* root) const
{
    return MatchesFrom(_compounds.size() - 1, element, root);
}

bool Selector::MatchesFrom(std::size_t index, const Element& element, const Element* root) const
{
    const auto& compound = _compounds[index];
    if (!MatchesCompound(compound, element, root, index + 1 == _compounds.size()))
        return false;
    if (index == 0)
        return true;
    // A failed ancestor does not end the search. In `a > b c`, if the nearest `b` is no child of
    // an `a`, a `b` further up is tried.
    for (const Element* above = element.Parts().Parent(); above; above = above->Parts().Parent()) {
        if (MatchesFrom(index - 1, *above, root))
            return true;
        // For a child only the first turn counts, which tests the parent.
        if (compound.IsChild)
            break;
    }
    return false;
}

SelectorList::SelectorList(std::string_view text)
{
    for (const auto selector : Css::Pieces(text, ","))
        _selectors.emplace_back(selector);
    if (_selectors.empty())
        Css::Reject(text, "a selector");
}

bool SelectorList::Matches(const Element& element, const Element* root) const
{
    return std::ranges::any_of(_selectors, [&](const Selector& selector) { return selector.Matches(element, root); });
}

} // namespace ViviruZI::Toolkit
