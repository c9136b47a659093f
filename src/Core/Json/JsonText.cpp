/*
 * Turns text into a `JsonValue` and back with the nlohmann library. For reading, `Parse` runs the
 * library's event parser over a `ValueBuilder`, which keeps the containers still open on a stack
 * and hands over the root at the end. For writing, `Dump` copies the value into a `Document` and
 * lets the library print it. Syntax errors leave as `JsonError` with a line and column, both
 * worked out from a byte offset.
 */
#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Core/Json/JsonValue.h"

namespace ViviruZI::inline Core {
namespace {

using Document = nlohmann::ordered_json;

/// The parser's own messages quote the text around the fault; ours give only its place.
[[noreturn]] void ThrowSyntaxError(std::string_view text, std::size_t offset)
{
    if (offset >= text.size()) {
        throw JsonError("Invalid JSON: the text ends unexpectedly");
    }
    const std::string_view before = text.substr(0, offset);
    const std::size_t lineStart = before.rfind('\n') + 1;
    throw JsonError(fmt::format("Invalid JSON at line {}, column {}", std::ranges::count(before, '\n') + 1,
                                offset - lineStart + 1));
}

/// Builds the value from the parser's events, which arrive without recursion however deep the text is.
class ValueBuilder final : public nlohmann::json_sax<Document> {
public:
    // Keeps only a view, so the text must outlive the builder.
    explicit ValueBuilder(std::string_view text) : _text(text) {}

    JsonValue TakeRoot() { return std::move(_root); }

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(std::int64_t value) override { return Add(value); }
    bool number_unsigned(std::uint64_t value) override
    {
        // The parser reports integers without a minus sign here. Those above the largest 64-bit
        // signed integer are kept as doubles, so 9223372036854775808 is accepted but is no longer
        // an integer.
        return std::in_range<std::int64_t>(value) ? Add(value) : Add(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) override { return Add(value); }
    bool string(std::string& value) override { return Add(std::move(value)); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return Open(JsonObject()); }
    bool key(std::string& name) override
    {
        // The null holds the place until the member's value arrives through `Add`. A repeated key
        // is added again, and look-ups then take the last one.
        _open.back().AsObject().emplace_back(std::move(name), nullptr);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(JsonArray()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t bytesRead, const std::string&, const Document::exception&) override
    {
        // The count includes the byte at fault, hence the 1 taken off. This throws rather than
        // returning false, so `Parse` need not look at the result of `sax_parse`.
        ThrowSyntaxError(_text, bytesRead - 1);
    }

private:
    bool Add(JsonValue value)
    {
        if (_open.empty()) {
            _root = std::move(value);
        } else if (_open.back().IsArray()) {
            _open.back().AsArray().push_back(std::move(value));
        } else {
            // The last member is the one that `key` has just added.
            _open.back().AsObject().back().second = std::move(value);
        }
        return true;
    }

    bool Open(JsonValue container)
    {
        // Checked before the push: 64 containers may be open at once, and the 65th is refused.
        if (_open.size() == JsonValue::MaxDepth) {
            throw JsonError(fmt::format("Invalid JSON: nested more than {} levels deep", JsonValue::MaxDepth));
        }
        _open.push_back(std::move(container));
        return true;
    }

    bool Close()
    {
        // A container joins its parent only once it is complete. It must leave the stack before
        // `Add`, which would otherwise take it for its own parent.
        JsonValue container = std::move(_open.back());
        _open.pop_back();
        return Add(std::move(container));
    }

    std::string_view _text;
    std::vector<JsonValue> _open;
    JsonValue _root;
};

Document ToDocument(const JsonValue& value)
{
    if (value.IsObject()) {
        // A default `Document` is null, so an empty object has to be created as one to be written
        // as {}.
        Document object = Document::object();
        // Growing would copy the members, whose keys are constant, with all that they hold.
        object.get_ref<Document::object_t&>().reserve(value.AsObject().size());
        for (const auto& [key, member] : value.AsObject()) {
            // A repeated key overwrites the earlier value in its place: members "a": 1 and "a": 2
            // are written as {"a":2}.
            object[key] = ToDocument(member);
        }
        return object;
    }
    if (value.IsArray()) {
        Document array = Document::array();
        for (const JsonValue& item : value.AsArray()) {
            array.push_back(ToDocument(item));
        }
        return array;
    }
    if (value.IsString()) {
        return value.AsString();
    }
    if (value.IsBool()) {
        return value.AsBool();
    }
    if (value.IsInteger()) {
        return value.AsInt64();
    }
    return value.IsNumber() ? Document(value.AsDouble()) : Document();
}

} // namespace

JsonValue JsonValue::Parse(std::string_view text)
{
    // The parser would take a NUL for the end of the text and accept whatever follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        ThrowSyntaxError(text, nul);
    }
    ValueBuilder builder(text);
    Document::sax_parse(text, &builder);
    return builder.TakeRoot();
}

std::optional<JsonValue> JsonValue::TryParse(std::string_view text)
{
    try {
        return Parse(text);
    } catch (const JsonError&) {
        // Only a failure gives an empty optional; the text "null" gives one that holds a null
        // value.
        return std::optional<JsonValue>();
    }
}

std::string JsonValue::Dump(JsonFormat format) const
{
    // With -1 the library writes everything on one line.
    const int indent = format == JsonFormat::Indented ? 2 : -1;
    // The library's default handler would throw on invalid UTF-8 instead of replacing it.
    return ToDocument(*this).dump(indent, ' ', false, Document::error_handler_t::replace);
}

} // namespace ViviruZI::inline Core
