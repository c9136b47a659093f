#pragma once

#include "Toolkit/Style/Declaration.h"
#include "Toolkit/Style/Selector.h"

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ViviruZI::Toolkit {

/// What stands between a rule's braces.
struct RuleBody {
    std::vector<Declaration> Declarations;
    std::vector<std::pair<std::string, std::string>> Variables;
};

struct Rule {
    Selector Match;
    std::shared_ptr<const RuleBody> Body;
    int Order = 0;
};

/// The rules of one sheet, filed under what their subject asks for, so that an element tries only a few.
class RuleSet {
public:
    void Add(Selector selector, std::shared_ptr<const RuleBody> body);

    /// Appends the rules that match, in no order. `carrier` is the element to which the sheet was added.
    void Collect(const Element& element, const Element* carrier, std::vector<const Rule*>& matches) const;

private:
    using Rules = std::vector<const Rule*>;

    std::deque<Rule> _rules;
    std::unordered_map<std::string, Rules> _byName;
    std::unordered_map<std::string, Rules> _byClass;
    Rules _others;
};

} // namespace ViviruZI::Toolkit
