#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "Core/Json/JsonError.h"

namespace ViviruZI::inline Core {

class JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::vector<std::pair<std::string, JsonValue>>;

enum class JsonFormat { Compact, Indented };

/// A JSON document in memory, for shapes that do not deserve a record. Objects keep their members in order.
///
///     JsonValue variables = JsonObject{{"id", id}, {"tags", JsonArray{"a", "b"}}};
///     std::string message = JsonValue::Parse(body)["errors"][0]["message"].ToText();
class JsonValue {
public:
    /// Deeper documents are refused, so that nothing that walks a value can run out of stack.
    static constexpr std::size_t MaxDepth = 64;

    /// Reads one whole document, with or without a byte-order mark. Throws `JsonError`.
    static JsonValue Parse(std::string_view text);
    static std::optional<JsonValue> TryParse(std::string_view text);

    JsonValue();
    JsonValue(std::nullptr_t);
    JsonValue(std::nullopt_t);
    JsonValue(std::int64_t number);
    JsonValue(float number);
    JsonValue(double number);
    JsonValue(const char* text);
    JsonValue(std::string_view text);
    JsonValue(std::string text);
    JsonValue(JsonArray items);
    JsonValue(JsonObject members);

    /// A template, so that pointers do not slip in as booleans.
    template <std::integral T>
    JsonValue(T value) : JsonValue()
    {
        if constexpr (std::same_as<T, bool>) {
            SetBool(value);
        } else {
            *this = JsonValue(static_cast<std::int64_t>(value));
        }
    }

    template <class T>
    JsonValue(const std::optional<T>& value) : JsonValue(value ? JsonValue(*value) : JsonValue())
    {
    }

    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue();

    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    /// A number written without fraction or exponent.
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    /// Each of these throws `JsonError` for a value of another kind or range. Fractions round half to even.
    bool AsBool() const;
    int AsInt() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const JsonArray& AsArray() const;
    JsonArray& AsArray();
    const JsonObject& AsObject() const;
    JsonObject& AsObject();

    /// Any value as text: a string's characters, a number's decimal form, "True" or "False", nothing for null, and
    /// the compact JSON of an array or object.
    std::string ToText() const;

    /// The member with that key (the last one, if it is repeated); null when there is none or this is no object.
    const JsonValue* Find(std::string_view key) const;
    /// As `Find`, falling back on a key that differs only in letter case.
    const JsonValue* FindIgnoreCase(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// A missing member or item gives a null value, so that look-ups can be chained.
    const JsonValue& operator[](std::string_view key) const;
    const JsonValue& operator[](std::size_t index) const;

    /// Replaces the member in place, or adds it at the end. A null value becomes an object first.
    void Set(std::string_view key, JsonValue value);
    void Remove(std::string_view key);

    /// Invalid UTF-8 is written as the replacement character, a number that is not finite as null.
    std::string Dump(JsonFormat format = JsonFormat::Compact) const;

    /// The order of members counts; the way a number is written does not.
    bool operator==(const JsonValue& other) const;

private:
    void SetBool(bool value);
    [[noreturn]] void ThrowExpected(std::string_view expected) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, JsonArray, JsonObject> _value;
};

} // namespace ViviruZI::inline Core
