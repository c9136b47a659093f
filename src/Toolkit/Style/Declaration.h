#pragma once

#include "Toolkit/Style/StyleValue.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Toolkit {

class VariableScope;

/// The assignments that "name: value" stands for, shorthands expanded. Throws `MarkupError`.
std::vector<Assignment> ParseDeclaration(std::string_view name, std::string_view value);
/// The same for a list separated by semicolons.
std::vector<Assignment> ParseDeclarations(std::string_view text);

/// One "name: value" of a rule. A value that uses variables can only be read for an element.
class Declaration {
public:
    /// `place` is "file:line", for faults that show only once the variables are known.
    Declaration(std::string_view name, std::string_view value, std::string place);

    /// The result stays valid as long as the declaration. A faulty value is logged once and assigns nothing.
    const std::vector<Assignment>& Resolve(const VariableScope* variables) const;

private:
    std::string _name;
    std::string _value;
    std::string _place;
    bool _usesVariables;
    std::vector<Assignment> _fixed;
    mutable std::map<std::string, std::vector<Assignment>> _byExpandedValue;
};

} // namespace ViviruZI::Toolkit
