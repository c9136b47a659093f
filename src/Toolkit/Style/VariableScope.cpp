/*
 * Looks up style variables and puts their values into text. Expand copies the text piece by piece
 * and calls itself on each value or fallback, as these may hold further var() calls, while Find
 * chooses the definition that counts.
 */
#include "Toolkit/Style/VariableScope.h"

#include "Toolkit/Style/CssText.h"

namespace ViviruZI::Toolkit {
namespace {

/// Ends variables that are defined by each other.
constexpr int MaxNesting = 8;

std::string Expand(std::string_view text, const VariableScope* scope, int nesting)
{
    constexpr std::string_view Opening = "var(";
    std::string result;
    // At the limit the text is added unexpanded, so two variables that name each other come to an
    // end.
    while (nesting < MaxNesting) {
        const auto start = text.find(Opening);
        const auto end = start == std::string_view::npos ? start : Css::FindOutside(text, ")", start + Opening.size());
        if (end == std::string_view::npos)
            break;
        const auto inside = text.substr(start + Opening.size(), end - start - Opening.size());
        // Only the first comma separates, so a fallback may hold commas of its own.
        const auto comma = inside.find(',');
        result += text.substr(0, start);
        if (const auto* value = scope ? scope->Find(Css::Strip(inside.substr(0, comma))) : nullptr)
            result += Expand(*value, scope, nesting + 1);
        else if (comma != std::string_view::npos)
            result += Expand(Css::Strip(inside.substr(comma + 1)), scope, nesting + 1);
        else
            result += text.substr(start, end + 1 - start);
        text.remove_prefix(end + 1);
    }
    return result += text;
}

} // namespace

const std::string* VariableScope::Find(std::string_view name) const
{
    // Goes through all scopes for code before any sheet, nearest scope first within each. The
    // pointer lasts only as long as the definition it points into.
    for (const auto source : {&VariableScope::FromCode, &VariableScope::FromSheets})
        for (const auto* scope = this; scope; scope = scope->Outer.get())
            if (const auto found = (scope->*source).find(name); found != (scope->*source).end())
                return &found->second;
    return nullptr;
}

std::string ExpandVariables(std::string_view text, const VariableScope* scope)
{
    return Expand(text, scope, 0);
}

} // namespace ViviruZI::Toolkit
