#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ViviruZI::inline Core {

/// What a calendar and a clock on the wall show.
struct CivilTime {
    int Year = 1, Month = 1, Day = 1;
    int Hour = 0, Minute = 0, Second = 0;
    int Fraction = 0; ///< in units of 100 ns
    int OffsetMinutes = 0;
};

/// A point in time between the years 1 and 9999, to 100 ns. The default is the earliest.
class DateTime {
public:
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    enum class Zone { Utc, Local };

    constexpr DateTime() = default;

    static DateTime UtcNow();
    static constexpr DateTime Min() { return {}; }
    static constexpr DateTime Max() { return DateTime(Ticks(3'155'378'975'999'999'999)); }
    /// Values beyond the range are brought to its ends.
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromSystemTime(std::chrono::system_clock::time_point time);
    /// Nothing when there is no such date or time.
    static std::optional<DateTime> FromCivil(const CivilTime& time);

    /// Reads ISO 8601: a date, optionally "T" or a space and a time, with or without seconds, fraction and zone.
    static std::optional<DateTime> Parse(std::string_view text, Zone whenUnmarked = Zone::Utc);

    int64_t ToUnixSeconds() const;
    CivilTime ToCivil(Zone zone = Zone::Utc) const;

    /// "2024-03-01T09:30:00.25Z", with as many digits of the fraction as are needed.
    std::string ToIso8601() const;
    /// Replaces yyyy, MM, dd, HH, mm, ss, one to seven f, and zzz or zzzz ("+01:00"); the rest is copied.
    std::string Format(std::string_view pattern, Zone zone = Zone::Utc) const;

    template <typename Rep, typename Period>
    DateTime operator+(std::chrono::duration<Rep, Period> span) const
    {
        return Shifted(std::chrono::round<Ticks>(span));
    }
    template <typename Rep, typename Period>
    DateTime operator-(std::chrono::duration<Rep, Period> span) const
    {
        return *this + -span;
    }
    /// In floating-point seconds, because thousands of years overflow a comparison with nanoseconds.
    std::chrono::duration<double> operator-(DateTime other) const { return _ticks - other._ticks; }
    auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(Ticks ticks) : _ticks(ticks) {}
    DateTime Shifted(Ticks span) const;

    Ticks _ticks{0};
};

} // namespace ViviruZI::inline Core
