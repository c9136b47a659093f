#pragma once

#include <memory>
#include <string_view>

namespace ViviruZI::Toolkit {

class RuleSet;

/// A parsed sheet in the CSS subset of docs/toolkit.md. It is immutable and shared between trees.
class StyleSheet {
public:
    /// Loads a sheet of the assets, such as "styles/home.css", once. Throws `MarkupError`, also when it is missing.
    static std::shared_ptr<const StyleSheet> Load(std::string_view asset);
    /// As `Load`, but null when there is no such sheet.
    static std::shared_ptr<const StyleSheet> Find(std::string_view asset);
    /// `file` names the text in errors, and imports are looked up beside it.
    static std::shared_ptr<const StyleSheet> Parse(std::string_view text, std::string_view file = "<text>");

    explicit StyleSheet(std::unique_ptr<RuleSet> rules);
    ~StyleSheet();

    const RuleSet& Rules() const { return *_rules; }

private:
    std::unique_ptr<RuleSet> _rules;
};

} // namespace ViviruZI::Toolkit
