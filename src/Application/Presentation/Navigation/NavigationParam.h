#pragma once

#include <any>
#include <concepts>
#include <optional>
#include <string>

namespace ViviruZI::Application {

/// What a screen is opened with: nothing, a text, or a record of any type.
class NavigationParam {
public:
    NavigationParam() = default;
    NavigationParam(const char* text) : NavigationParam(std::string(text)) {}

    template <typename T>
    NavigationParam(std::optional<T> value)
        : NavigationParam(value ? NavigationParam(std::move(*value)) : NavigationParam())
    {
    }

    template <typename T>
        requires(!std::same_as<T, NavigationParam>)
    NavigationParam(T value) : _value(std::move(value))
    {
        if constexpr (std::equality_comparable<T>) {
            _equals = [](const NavigationParam& left, const NavigationParam& right) {
                return right.As<T>() && *left.As<T>() == *right.As<T>();
            };
        }
    }

    /// Null when it holds nothing, or something else.
    template <typename T>
    const T* As() const
    {
        return std::any_cast<T>(&_value);
    }

    /// Records that cannot be compared count as different.
    bool operator==(const NavigationParam& other) const
    {
        return _value.has_value() ? _equals && _equals(*this, other) : !other._value.has_value();
    }

private:
    std::any _value;
    bool (*_equals)(const NavigationParam&, const NavigationParam&) = nullptr;
};

} // namespace ViviruZI::Application
