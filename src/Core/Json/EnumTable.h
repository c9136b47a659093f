#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::inline Core {

/// The names of an enumeration, from which its JSON form, its parsing and its text in log lines derive. An
/// enumeration gets one through a function in its own namespace:
///
///     EnumTable DescribeEnum(EventMode) {
///         using enum EventMode;
///         return {"EventMode", {{TwoD, "TwoD", "TWOD"}, {Vr, "Vr", "VR"}}};
///     }
class EnumTable {
public:
    struct Entry {
        /// Without a wire name, JSON has the member name.
        template <class Enum>
        Entry(Enum value, std::string_view name, std::string_view wireName = {})
            : Value(static_cast<int>(value)), Name(name), WireName(wireName.empty() ? name : wireName)
        {
        }

        int Value;
        std::string_view Name;
        std::string_view WireName;
    };

    EnumTable(std::string_view typeName, std::initializer_list<Entry> entries);

    bool IsDefined(int value) const { return Find(value) != nullptr; }

    /// A value that names no member gives its decimal number.
    std::string Name(int value) const;
    std::string WireName(int value) const;

    /// A member name in any letter case, or any decimal integer; white space around it is ignored.
    std::optional<int> Parse(std::string_view text) const;

    /// What `Parse` accepts, a wire name or a JSON integer. Throws `JsonError` for anything else.
    int ReadJson(const JsonValue& value) const;
    JsonValue WriteJson(int value) const;

private:
    const Entry* Find(int value) const;

    std::string_view _typeName;
    std::vector<Entry> _entries;
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) {
    { DescribeEnum(value) } -> std::same_as<EnumTable>;
};

template <NamedEnum Enum>
const EnumTable& EnumTableOf()
{
    static const EnumTable table = DescribeEnum(Enum{});
    return table;
}

/// The member name, such as "TwoD". Formatting an enumerator with `{}` gives the same.
template <NamedEnum Enum>
std::string EnumName(Enum value)
{
    return EnumTableOf<Enum>().Name(static_cast<int>(value));
}

/// The name that peers know, such as "TWOD".
template <NamedEnum Enum>
std::string WireName(Enum value)
{
    return EnumTableOf<Enum>().WireName(static_cast<int>(value));
}

template <NamedEnum Enum>
bool IsDefined(Enum value)
{
    return EnumTableOf<Enum>().IsDefined(static_cast<int>(value));
}

/// See `EnumTable::Parse`; wire names do not count.
template <NamedEnum Enum>
std::optional<Enum> ParseEnum(std::string_view text)
{
    const std::optional<int> value = EnumTableOf<Enum>().Parse(text);
    return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

} // namespace ViviruZI::inline Core

template <ViviruZI::NamedEnum Enum>
struct fmt::formatter<Enum> : fmt::formatter<std::string_view> {
    auto format(Enum value, fmt::format_context& context) const
    {
        return fmt::formatter<std::string_view>::format(ViviruZI::EnumName(value), context);
    }
};
