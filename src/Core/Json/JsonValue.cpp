/*
 * Stores a JSON value as one alternative of a variant and gives checked access to it. The `Is`
 * methods look at the active alternative, and the `As` methods build on them, throwing `JsonError`
 * for the wrong kind. Look-ups do not throw: they give a null pointer or a shared null value, so
 * chains over missing members end in null. Objects are plain vectors of pairs, searched linearly
 * from the end, which keeps the order of members and makes the last of several equal keys count.
 */
#include "Core/Json/JsonValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ranges>

#include <fmt/format.h>

namespace ViviruZI::inline Core {
namespace {

// One null for the whole program, so that `operator[]` can return a reference even when nothing
// was found.
const JsonValue& Null()
{
    static const JsonValue null;
    return null;
}

/// Keys are ASCII, and this runs for every missing member of every record: no need for Unicode folding.
bool SameKeyIgnoringCase(std::string_view a, std::string_view b)
{
    // Changes only the letters A to Z, whatever the locale; other bytes must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::ranges::equal(a, b, {}, lower, lower);
}

/// The double with the same shortest decimal form, so that 0.1f is written as 0.1.
double Widen(float number)
{
    // A plain cast would turn 0.1f into 0.10000000149011612. The shortest text that identifies the
    // float is "0.1", and reading that as a double gives 0.1.
    const std::string text = fmt::format("{}", number);
    // `from_chars` leaves its target alone when it fails, so the plain conversion remains as the
    // fallback.
    double wide = number;
    std::from_chars(text.data(), text.data() + text.size(), wide);
    return wide;
}

} // namespace

JsonValue::JsonValue() = default;
// Leaves the variant at its first alternative, `std::monostate`, which stands for null.
JsonValue::JsonValue(std::nullptr_t) {}
JsonValue::JsonValue(std::nullopt_t) {}
JsonValue::JsonValue(std::int64_t number) : _value(number) {}
JsonValue::JsonValue(float number) : _value(Widen(number)) {}
JsonValue::JsonValue(double number) : _value(number) {}
// The pointer must not be null, since `std::string` reads up to the terminating NUL.
JsonValue::JsonValue(const char* text) : _value(std::string(text)) {}
JsonValue::JsonValue(std::string_view text) : _value(std::string(text)) {}
JsonValue::JsonValue(std::string text) : _value(std::move(text)) {}
JsonValue::JsonValue(JsonArray items) : _value(std::move(items)) {}
JsonValue::JsonValue(JsonObject members) : _value(std::move(members)) {}
JsonValue::JsonValue(const JsonValue& other) = default;
JsonValue::JsonValue(JsonValue&& other) noexcept = default;
JsonValue::~JsonValue() = default;

// Both assignments go through a temporary, because `other` may be a part of this value.
JsonValue& JsonValue::operator=(const JsonValue& other)
{
    return *this = JsonValue(other);
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept
{
    // In `value = std::move(value.AsArray()[0])`, assigning directly would destroy the array while
    // its item is still being moved from. Taking the content out first also lets a value be moved
    // onto itself.
    auto taken = std::move(other._value);
    _value = std::move(taken);
    return *this;
}

bool JsonValue::IsNull() const
{
    return std::holds_alternative<std::monostate>(_value);
}

bool JsonValue::IsBool() const
{
    return std::holds_alternative<bool>(_value);
}

bool JsonValue::IsNumber() const
{
    // Numbers have two alternatives, so code that needs to tell them apart must ask `IsInteger`
    // first.
    return IsInteger() || std::holds_alternative<double>(_value);
}

bool JsonValue::IsInteger() const
{
    return std::holds_alternative<std::int64_t>(_value);
}

bool JsonValue::IsString() const
{
    return std::holds_alternative<std::string>(_value);
}

bool JsonValue::IsArray() const
{
    return std::holds_alternative<JsonArray>(_value);
}

bool JsonValue::IsObject() const
{
    return std::holds_alternative<JsonObject>(_value);
}

bool JsonValue::AsBool() const
{
    if (!IsBool()) {
        ThrowExpected("a boolean");
    }
    return std::get<bool>(_value);
}

int JsonValue::AsInt() const
{
    const std::int64_t number = AsInt64();
    if (!std::in_range<int>(number)) {
        throw JsonError("The number does not fit a 32-bit integer");
    }
    return static_cast<int>(number);
}

std::int64_t JsonValue::AsInt64() const
{
    if (IsInteger()) {
        return std::get<std::int64_t>(_value);
    }
    // `nearbyint` follows the current rounding mode, by default half to even: 2.5 gives 2, 3.5
    // gives 4. `AsDouble` refuses values that are not numbers.
    const double rounded = std::nearbyint(AsDouble());
    // Written as a negation so that NaN, for which every comparison is false, is refused too. The
    // bound itself is excluded because the largest 64-bit integer is one less than 2 to the 63rd.
    if (!(std::abs(rounded) < 0x1p63)) {
        throw JsonError("The number does not fit a 64-bit integer");
    }
    return static_cast<std::int64_t>(rounded);
}

double JsonValue::AsDouble() const
{
    if (!IsNumber()) {
        ThrowExpected("a number");
    }
    // Integers beyond 2 to the 53rd may lose their last digits here, which is why `AsInt64` reads
    // the stored integer directly.
    return IsInteger() ? static_cast<double>(std::get<std::int64_t>(_value)) : std::get<double>(_value);
}

const std::string& JsonValue::AsString() const
{
    if (!IsString()) {
        ThrowExpected("a string");
    }
    return std::get<std::string>(_value);
}

const JsonArray& JsonValue::AsArray() const
{
    if (!IsArray()) {
        ThrowExpected("an array");
    }
    return std::get<JsonArray>(_value);
}

JsonArray& JsonValue::AsArray()
{
    // Reuses the check of the const overload. Casting const away is allowed because this overload
    // runs only on a value that is not const.
    return const_cast<JsonArray&>(std::as_const(*this).AsArray());
}

const JsonObject& JsonValue::AsObject() const
{
    if (!IsObject()) {
        ThrowExpected("an object");
    }
    return std::get<JsonObject>(_value);
}

JsonObject& JsonValue::AsObject()
{
    return const_cast<JsonObject&>(std::as_const(*this).AsObject());
}

std::string JsonValue::ToText() const
{
    if (IsNull()) {
        return {};
    }
    if (IsString()) {
        return AsString();
    }
    if (IsBool()) {
        // Differs from `Dump`, which writes true and false in lower case.
        return AsBool() ? "True" : "False";
    }
    if (IsInteger()) {
        return fmt::to_string(AsInt64());
    }
    return IsNumber() ? fmt::to_string(AsDouble()) : Dump();
}

const JsonValue* JsonValue::Find(std::string_view key) const
{
    if (const auto* members = std::get_if<JsonObject>(&_value)) {
        // Backwards, so that the last of several equal keys is found first.
        for (const auto& [name, value] : std::views::reverse(*members)) {
            if (name == key) {
                return &value;
            }
        }
    }
    return nullptr;
}

const JsonValue* JsonValue::FindIgnoreCase(std::string_view key) const
{
    // An exact match wins wherever it stands. In {"Id": 1, "id": 2, "ID": 3}, "id" gives 2, while
    // "iD" matches none exactly and gives the last, 3.
    if (const JsonValue* exact = Find(key)) {
        return exact;
    }
    if (const auto* members = std::get_if<JsonObject>(&_value)) {
        for (const auto& [name, value] : std::views::reverse(*members)) {
            if (SameKeyIgnoringCase(name, key)) {
                return &value;
            }
        }
    }
    return nullptr;
}

const JsonValue& JsonValue::operator[](std::string_view key) const
{
    const JsonValue* member = Find(key);
    // The reference points into this value or to the shared null, so it must not be used after the
    // member is replaced or the object grows.
    return member ? *member : Null();
}

const JsonValue& JsonValue::operator[](std::size_t index) const
{
    return IsArray() && index < AsArray().size() ? AsArray()[index] : Null();
}

void JsonValue::Set(std::string_view key, JsonValue value)
{
    // Only null is converted. For a text, number, boolean or array, `Find` gives nothing and
    // `AsObject` below throws.
    if (IsNull()) {
        _value = JsonObject();
    }
    if (const JsonValue* member = Find(key)) {
        // Keeps the member's position. If the key is repeated, the last one is replaced, the same
        // that `Find` reads.
        const_cast<JsonValue&>(*member) = std::move(value);
    } else {
        AsObject().emplace_back(key, std::move(value));
    }
}

void JsonValue::Remove(std::string_view key)
{
    // Removes every member with this key, not just the last, and does nothing if there is none.
    // Throws when this is not an object, null included.
    std::erase_if(AsObject(), [key](const auto& member) { return member.first == key; });
}

bool JsonValue::operator==(const JsonValue& other) const
{
    // Variants with different alternatives are never equal, so 1 and 1.0 need this case. Arrays
    // and objects compare their elements with this operator as well, so [1] equals [1.0].
    if (IsNumber() && other.IsNumber() && IsInteger() != other.IsInteger()) {
        return AsDouble() == other.AsDouble();
    }
    return _value == other._value;
}

void JsonValue::SetBool(bool value)
{
    _value = value;
}

void JsonValue::ThrowExpected(std::string_view expected) const
{
    // Indexed by the variant's active alternative, so the entries must follow the order of the
    // types in `_value`. "a number" stands twice, for the integer and the double.
    static constexpr std::array kinds{"null", "a boolean", "a number", "a number", "a string", "an array", "an object"};
    throw JsonError(fmt::format("Expected {} but found {}", expected, kinds.at(_value.index())));
}

} // namespace ViviruZI::inline Core
