/*
 * Turns the text of a sheet and its imports into a `RuleSet`, and keeps loaded sheets by asset
 * name. `Load` and `Find` go through the cache, while `Parse` reads afresh each time. A
 * `SheetReader` handles one file and starts another for each import, all of them filling the same
 * rule set. Any error ends the reading with a `MarkupError`, so no partial sheet is returned.
 */
#include "Toolkit/Style/StyleSheet.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Toolkit/MarkupError.h"
#include "Toolkit/Style/CssText.h"
#include "Toolkit/Style/RuleSet.h"
#include "Toolkit/Style/ValueParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

namespace ViviruZI::Toolkit {
namespace {

/// Reads one file into a rule set, and what it imports into the same set.
class SheetReader {
public:
    SheetReader(std::string_view text, std::string file, RuleSet& rules, std::set<std::string>& filesRead)
        : _source(Css::WithoutComments(text)), _file(std::move(file)), _rules(rules), _filesRead(filesRead)
    {
        // Entered before reading starts, so files that import each other do not recurse forever.
        _filesRead.insert(_file);
    }

    void Read()
    {
        // Each reader returns the text behind what it consumed. Imported rules are added at the
        // point of the import, ahead of the rules that follow it.
        for (auto rest = Css::Strip(_source); !rest.empty();)
            rest = Css::Strip(rest.starts_with("@import") ? ReadImport(rest) : ReadRule(rest));
    }

private:
    std::string_view ReadImport(std::string_view text)
    {
        const auto end = Css::FindOutside(text, ";\n");
        const auto words = Css::Words(text.substr(0, end));
        if (words.size() != 2 || end == std::string_view::npos || text[end] != ';')
            throw MarkupError(_file, LineOf(text), "an import is a quoted name and a semicolon");
        // Import paths are relative to the importing file: `../base.css` in `styles/main.css`
        // becomes `base.css`. Normalising lets different spellings of a path count as one file.
        const auto file =
            (std::filesystem::path(_file).parent_path() / Css::Unquote(words[1])).lexically_normal().string();
        if (!_filesRead.contains(file)) {
            const auto imported = Files::ReadIfExists(AssetPath(file));
            if (!imported)
                throw MarkupError(_file, LineOf(text), fmt::format("there is no sheet '{}'", file));
            SheetReader(*imported, file, _rules, _filesRead).Read();
        }
        return text.substr(end + 1);
    }

    std::string_view ReadRule(std::string_view text)
    {
        const auto open = text.find('{');
        // The next brace of either kind must be a closing one, so nested blocks are refused.
        const auto close = text.find_first_of("{}", open + 1);
        if (open == std::string_view::npos || close == std::string_view::npos || text[close] != '}')
            throw MarkupError(_file, LineOf(text), "a rule is selectors and a block in braces");

        if (Css::Pieces(text.substr(0, open), ",").empty())
            throw MarkupError(_file, LineOf(text), "a rule needs a selector");
        // All selectors of the rule share this body, yet each becomes a rule with its own
        // specificity.
        auto body = std::make_shared<RuleBody>();
        for (const auto declaration : Css::Pieces(text.substr(open + 1, close - open - 1), ";"))
            At(declaration, [&](int line) { ReadDeclaration(declaration, line, *body); });
        for (const auto selector : Css::Pieces(text.substr(0, open), ","))
            At(selector, [&](int) { _rules.Add(Selector(selector), body); });
        return text.substr(close + 1);
    }

    void ReadDeclaration(std::string_view text, int line, RuleBody& body) const
    {
        // Only the first colon separates, so a value may contain others.
        const auto colon = text.find(':');
        if (colon == std::string_view::npos)
            Css::Reject(text, "a declaration");
        const auto name = Css::Strip(text.substr(0, colon));
        const auto value = Css::Strip(text.substr(colon + 1));
        if (name.starts_with("--"))
            body.Variables.emplace_back(name, value);
        else
            body.Declarations.emplace_back(name, value, fmt::format("{}:{}", _file, line));
    }

    /// Gives an error of `read` the place of `text`.
    template <class Reader>
    void At(std::string_view text, Reader read)
    {
        // `Css` and `Selector` errors do not know the file, so the place is added here.
        const int line = LineOf(text);
        try {
            read(line);
        } catch (const MarkupError& error) {
            throw MarkupError(_file, line, error.what());
        }
    }

    /// Counts from the place last asked for, which is always near.
    int LineOf(std::string_view text)
    {
        // `text` must be a view into `_source`, as pointers into other strings cannot be compared.
        const char* place = text.data();
        const auto between =
            static_cast<int>(std::count(std::min(place, _lastPlace), std::max(place, _lastPlace), '\n'));
        _lastLine += place > _lastPlace ? between : -between;
        _lastPlace = place;
        return _lastLine;
    }

    // Must stay declared before `_lastPlace`, which is initialised from its buffer.
    const std::string _source;
    std::string _file;
    RuleSet& _rules;
    std::set<std::string>& _filesRead;
    const char* _lastPlace = _source.data();
    int _lastLine = 1;
};

} // namespace

StyleSheet::StyleSheet(std::unique_ptr<RuleSet> rules) : _rules(std::move(rules)) {}

// Defined where `RuleSet` is complete, as deleting it through `unique_ptr` requires.
StyleSheet::~StyleSheet() = default;

std::shared_ptr<const StyleSheet> StyleSheet::Load(std::string_view asset)
{
    if (auto sheet = Find(asset))
        return sheet;
    throw MarkupError(fmt::format("there is no sheet '{}'", asset));
}

std::shared_ptr<const StyleSheet> StyleSheet::Find(std::string_view asset)
{
    static std::map<std::string, std::shared_ptr<const StyleSheet>, std::less<>> loaded;
    if (const auto known = loaded.find(asset); known != loaded.end())
        return known->second;
    const auto text = Files::ReadIfExists(AssetPath(asset));
    // A missing file gives null and is not remembered, so a later call looks again. A sheet that
    // fails to parse is not stored either.
    return text ? loaded.emplace(asset, Parse(*text, asset)).first->second : nullptr;
}

// `file` names the source in errors and is the base for its imports.
std::shared_ptr<const StyleSheet> StyleSheet::Parse(std::string_view text, std::string_view file)
{
    auto rules = std::make_unique<RuleSet>();
    std::set<std::string> filesRead;
    SheetReader(text, std::string(file), *rules, filesRead).Read();
    return std::make_shared<StyleSheet>(std::move(rules));
}

} // namespace ViviruZI::Toolkit
