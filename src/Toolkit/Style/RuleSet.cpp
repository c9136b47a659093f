/*
 * Stores the rules of a sheet and files each in one bucket, by its subject's name, else its first
 * class, else among the rest. `Collect` visits the buckets that could fit an element and runs the
 * full match on their rules.
 */
#include "Toolkit/Style/RuleSet.h"

#include "Toolkit/Elements/Element.h"

namespace ViviruZI::Toolkit {

void RuleSet::Add(Selector selector, std::shared_ptr<const RuleBody> body)
{
    // A deque keeps its elements in place when it grows, so the bucket pointers stay valid.
    // `Order` counts from 0.
    _rules.push_back({std::move(selector), std::move(body), static_cast<int>(_rules.size())});
    const auto& subject = _rules.back().Match.Subject();
    auto& file = !subject.Name.empty()      ? _byName[subject.Name]
                 : !subject.Classes.empty() ? _byClass[subject.Classes.front()]
                                            : _others;
    file.push_back(&_rules.back());
}

void RuleSet::Collect(const Element& element, const Element* carrier, std::vector<const Rule*>& matches) const
{
    const auto test = [&](const Rules& rules) {
        for (const Rule* rule : rules)
            if (rule->Match.Matches(element, carrier))
                matches.push_back(rule);
    };
    if (const auto named = _byName.find(element.Name()); named != _byName.end())
        test(named->second);
    for (const auto& name : element.Classes())
        if (const auto classed = _byClass.find(name); classed != _byClass.end())
            test(classed->second);
    test(_others);
}

} // namespace ViviruZI::Toolkit
