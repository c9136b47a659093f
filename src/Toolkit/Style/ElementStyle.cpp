/*
 * Works out the computed style of one element in stages. `Invalidate` records how much is stale
 * and marks the ancestors, so that `RefreshSubtree` can skip fresh branches. `Refresh` then
 * matches rules if needed, runs the cascade, lets transitions alter the result and compares it
 * with the old style; only differences reach the children and the owner. Parents must be refreshed
 * before their children, which read their variables and inherited values.
 */
#include "Toolkit/Style/ElementStyle.h"

#include "Engine/Runtime/Time.h"
#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Style/PropertyTable.h"
#include "Toolkit/Style/RuleSet.h"
#include "Toolkit/Style/Selector.h"
#include "Toolkit/Style/StyleSheet.h"
#include "Toolkit/Style/VariableScope.h"

#include <algorithm>
#include <tuple>

namespace ViviruZI::Toolkit {
namespace {

/// The rules that match an element, the weakest first.
std::vector<const Rule*> MatchingRules(const Element& element)
{
    static const auto defaults = StyleSheet::Load("styles/toolkit.css");

    using Rank = std::tuple<bool, int, int, int>;
    std::vector<std::pair<Rank, const Rule*>> ranked;
    std::vector<const Rule*> rules;
    // Falls with each sheet, so nearer sheets rank higher at equal specificity. An element with
    // sheets A and B under a parent with C gives B 0, A -1 and C -2: B wins. The default sheet has
    // no carrier and so ranks below all others, whatever its specificity.
    int nearness = 0;
    const auto collect = [&](const StyleSheet& sheet, const Element* carrier) {
        sheet.Rules().Collect(element, carrier, rules);
        for (const Rule* rule : rules)
            ranked.push_back({{carrier != nullptr, rule->Match.Specificity(), nearness, rule->Order}, rule});
        // The vector is emptied after each sheet because it also serves as the result, filled
        // again after sorting.
        rules.clear();
        --nearness;
    };
    for (const Element* carrier = &element; carrier; carrier = carrier->Parts().Parent()) {
        const auto& sheets = carrier->Parts().Style.Sheets;
        std::for_each(sheets.rbegin(), sheets.rend(), [&](const auto& sheet) { collect(*sheet, carrier); });
    }
    collect(*defaults, nullptr);

    std::ranges::sort(ranked);
    for (const auto& entry : ranked)
        rules.push_back(entry.second);
    return rules;
}

} // namespace

void ElementStyle::Invalidate(Staleness staleness)
{
    // Staleness only rises here. The climb can stop at the first ancestor already marked, because
    // whoever marked it went on to mark those above.
    _staleness = std::max(_staleness, staleness);
    for (Element* above = _owner.Parts().Parent(); above; above = above->Parts().Parent())
        if (std::exchange(above->Parts().Style._hasStaleDescendant, true))
            break;
}

void ElementStyle::InvalidateChildren(Staleness staleness)
{
    for (Element* child : _owner.Parts().Children())
        child->Parts().Style.Invalidate(staleness);
}

void ElementStyle::RefreshWithAncestors()
{
    // The recursion reaches the root first, so each element is refreshed from a fresh parent.
    if (Element* parent = _owner.Parts().Parent())
        parent->Parts().Style.RefreshWithAncestors();
    Refresh();
}

void ElementStyle::RefreshSubtree()
{
    // Must come before the test of `_hasStaleDescendant`, since refreshing may mark the children
    // stale and thereby set it.
    Refresh();
    if (!_hasStaleDescendant)
        return;
    for (Element* child : _owner.Parts().Children())
        child->Parts().Style.RefreshSubtree();
    _hasStaleDescendant = false;
}

void ElementStyle::Refresh()
{
    // Reset before the work, so that an invalidation made while refreshing is kept for the next
    // refresh.
    const auto staleness = std::exchange(_staleness, Staleness::Fresh);
    if (staleness == Staleness::Fresh)
        return;
    const Element* parentElement = _owner.Parts().Parent();
    const ElementStyle* parent = parentElement ? &parentElement->Parts().Style : nullptr;

    // For `Values` alone the rules matched last time are reused. If the variables changed, the
    // children must match again, as their declarations may expand to other values.
    const bool variablesChanged = staleness >= Staleness::Rules && MatchRules(parent);
    if (variablesChanged || staleness == Staleness::SubtreeRules)
        InvalidateChildren(Staleness::SubtreeRules);

    auto style = Cascade(parent);
    // Precedes the comparison, so that what is compared and stored is the value in mid-transition.
    RunTransitions(style);

    bool changed = false;
    unsigned effects = Effects::None;
    for (const auto& property : AllProperties()) {
        if (!property.Equal(style, _computed)) {
            changed = true;
            effects |= property.Affects;
        }
    }
    if (Panel* panel = _owner.GetPanel())
        ++panel->Work.Styled;
    if (!changed)
        return;
    _computed = std::move(style);
    // Inherited values need no new matching below, only a new cascade.
    if (effects & Effects::Inherited)
        InvalidateChildren(Staleness::Values);
    _owner.Parts().OnStyleChanged(effects);
}

bool ElementStyle::MatchRules(const ElementStyle* parent)
{
    const auto rules = MatchingRules(_owner);

    VariableScope own{.Outer = parent ? parent->_variables : nullptr};
    // Rules come weakest first, so a stronger one overwrites the same name.
    for (const Rule* rule : rules)
        for (const auto& [name, value] : rule->Body->Variables)
            own.FromSheets[name] = value;
    for (const auto& [name, value] : _owner.Style().Variables())
        own.FromCode[name] = value;

    const auto before = _variables;
    // An element without variables shares its parent's scope. One whose scope equals the old keeps
    // the old pointer, so the pointer comparison at the end reports a change only when there is
    // one and the subtree is spared.
    if (own.FromSheets.empty() && own.FromCode.empty())
        _variables = own.Outer;
    else if (!_variables || *_variables != own)
        _variables = std::make_shared<VariableScope>(std::move(own));

    // Filled after the variables are settled, since resolving depends on them. The entries point
    // into the declarations and do not own them.
    _fromSheets.clear();
    for (const Rule* rule : rules)
        for (const auto& declaration : rule->Body->Declarations)
            _fromSheets.push_back(&declaration.Resolve(_variables.get()));
    return _variables != before;
}

// Later steps overwrite earlier ones: inherited values, then sheets from weakest to strongest,
// then what code set, and last the focus ring.
ComputedStyle ElementStyle::Cascade(const ElementStyle* parent) const
{
    ComputedStyle style;
    if (parent)
        for (const auto& property : AllProperties())
            if (property.Affects & Effects::Inherited)
                property.Copy(style, parent->_computed);
    const auto assign = [&](const std::vector<Assignment>& assignments) {
        for (const auto& assignment : assignments)
            InfoOf(assignment.Of).Set(style, assignment.Value);
    };
    for (const auto* assignments : _fromSheets)
        assign(*assignments);
    assign(_owner.Style().Assignments());
    if (_states & States::FocusVisible)
        style.BoxShadow = FocusRing();
    return style;
}

Shadow ElementStyle::FocusRing() const
{
    // Around the element, over whatever shadow it has, so that no sheet can hide where the keys are. A dark blue
    // ring, 9:1 against white, in a white halo, 9:1 against the ring: over a light ground the ring stands out from
    // it, over a dark one the halo does, and over a picture of both each does where the other cannot.
    constexpr Color Default{0.11f, 0.25f, 0.6f, 1};
    // The default serves both when the variable is missing and when its text is not read as a hex
    // colour.
    const std::string* named = _variables ? _variables->Find("--color-focus") : nullptr;
    const auto tint = named ? Color::FromHex(*named) : std::nullopt;
    return {.Spread = 2, .Tint = tint.value_or(Default), .IsRing = true, .Halo = {1, 1, 1, 1}};
}

void ElementStyle::RunTransitions(ComputedStyle& style)
{
    Panel* panel = _owner.GetPanel();
    // Nothing animates while the panel's settled count is still the one noted on attaching.
    // Without declared transitions the work goes on as long as one is still running.
    if (!panel || panel->SettledCount() == _attachedAt || (style.Transitions.empty() && !_transitions.IsRunning()))
        return;
    _transitions.Apply(style, _computed, Engine::Time::AnimationTime());
    // `_awaitsStep` limits this to one request until the panel has stepped the element.
    if (_transitions.IsRunning() && !std::exchange(_awaitsStep, true))
        panel->Animate(_owner);
}

// Marking the values stale leads the next refresh back to `RunTransitions`, which asks for another
// step while a transition runs.
void ElementStyle::StepTransitions()
{
    _awaitsStep = false;
    Invalidate(Staleness::Values);
}

void ElementStyle::OnPanelChanged()
{
    _transitions.Clear();
    _awaitsStep = false;
    _attachedAt = _owner.GetPanel() ? _owner.GetPanel()->SettledCount() : 0;
    Invalidate(Staleness::Values);
}

void ElementStyle::SetState(unsigned state, bool isOn)
{
    if (((_states & state) != 0) == isOn)
        return;
    // `state` must be a single bit: with two, of which one is set, the toggle would flip both.
    _states ^= state;
    if (_statesTestedForDescendants & state)
        Invalidate(Staleness::SubtreeRules);
    else if (_statesTested & state)
        Invalidate(Staleness::Rules);
    else if (state & States::FocusVisible)
        Invalidate(Staleness::Values);
}

// The states are recorded even when the answer is no, because a rule that fails now must be
// matched again once the state changes.
bool ElementStyle::TestStates(unsigned states, bool forDescendant)
{
    (forDescendant ? _statesTestedForDescendants : _statesTested) |= states;
    // A disabled element reports `Disabled` alone, so a test that also asks for any other state
    // fails on it.
    const unsigned current = _owner.IsEnabled() ? _states | States::Enabled : States::Disabled;
    return (current & states) == states;
}

} // namespace ViviruZI::Toolkit
