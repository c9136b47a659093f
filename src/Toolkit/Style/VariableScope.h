#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ViviruZI::Toolkit {

/// The variables that one element defines, over those it inherits. Elements that define none share their parent's.
class VariableScope {
public:
    using Definitions = std::map<std::string, std::string, std::less<>>;

    /// What code defines anywhere above wins over the sheets, so that branding holds in every template.
    const std::string* Find(std::string_view name) const;

    bool operator==(const VariableScope&) const = default;

    std::shared_ptr<const VariableScope> Outer;
    Definitions FromSheets;
    Definitions FromCode;
};

/// Replaces each `var()` by its value or its fallback. One that has neither stays as it is.
std::string ExpandVariables(std::string_view text, const VariableScope* scope);

} // namespace ViviruZI::Toolkit
