#pragma once

#include "Toolkit/Style/Transitions.h"

#include <memory>
#include <vector>

namespace ViviruZI::Toolkit {

class Element;
class StyleSheet;
class VariableScope;

/// How much of an element's style must be worked out again. Each level includes those before it.
enum class Staleness { Fresh, Values, Rules, SubtreeRules };

/// The cascade for one element. Changes only mark it stale; the work is done when someone needs the result.
class ElementStyle {
public:
    explicit ElementStyle(Element& owner) : _owner(owner) {}

    /// As of the last refresh.
    const ComputedStyle& Computed() const { return _computed; }

    void Invalidate(Staleness staleness);
    bool IsSubtreeStale() const { return _staleness != Staleness::Fresh || _hasStaleDescendant; }

    /// Refreshes the element and the ancestors that it depends on.
    void RefreshWithAncestors();
    /// Refreshes whatever is stale in the subtree, whose ancestors must be fresh.
    void RefreshSubtree();

    void SetState(unsigned state, bool isOn);
    /// Whether all of `states` hold. Remembers who asked, so that only states that matter cause restyling.
    bool TestStates(unsigned states, bool forDescendant);

    /// Ends all transitions, and allows none until the new panel has laid the element out.
    void OnPanelChanged();
    bool IsTransitioning() const { return _transitions.IsRunning(); }
    /// For the panel, which steps each element that has asked for it once.
    void StepTransitions();

    std::vector<std::shared_ptr<const StyleSheet>> Sheets;

private:
    void Refresh();
    bool MatchRules(const ElementStyle* parent);
    ComputedStyle Cascade(const ElementStyle* parent) const;
    /// The ring of an element focused from the keyboard, in the colour `--color-focus` when a sheet names one.
    Shadow FocusRing() const;
    void RunTransitions(ComputedStyle& style);
    void InvalidateChildren(Staleness staleness);

    Element& _owner;
    ComputedStyle _computed;
    std::vector<const std::vector<Assignment>*> _fromSheets;
    std::shared_ptr<const VariableScope> _variables;
    Transitions _transitions;
    long _attachedAt = 0;
    unsigned _states = 0;
    unsigned _statesTested = 0;
    unsigned _statesTestedForDescendants = 0;
    Staleness _staleness = Staleness::Rules;
    bool _hasStaleDescendant = false;
    bool _awaitsStep = false;
};

} // namespace ViviruZI::Toolkit
