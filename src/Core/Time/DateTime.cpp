/*
 * Holds a moment as 100 ns ticks since the start of year 1 and converts it to and from Unix time,
 * calendar fields and text. Parse reads with a Scanner into a CivilTime, which FromCivil checks
 * and turns into ticks; Format goes the other way through ToCivil. Sums pass through Shifted,
 * which keeps them between Min and Max. Local time asks the C library for the offset at the given
 * instant.
 */
#include "Core/Time/DateTime.h"

#include "Core/Text/Strings.h"
#include "Core/Time/Clock.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>

namespace ViviruZI::inline Core {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days FirstDay = chrono::year(1) / 1 / 1;
// The span from year 1 to 1970, 719,162 days or 62,135,596,800 seconds.
constexpr chrono::seconds UnixEpoch = chrono::sys_days() - FirstDay;

int LocalOffsetMinutes(DateTime time)
{
    const std::time_t seconds = time.ToUnixSeconds();
    std::tm local{};
    // `tm_gmtoff` counts seconds east of UTC. If the conversion fails, the time is treated as UTC.
    return localtime_r(&seconds, &local) ? static_cast<int>(local.tm_gmtoff / 60) : 0;
}

// Consumes a text from the front. A failed Skip or Number leaves the rest as it was, so the caller
// can try something else. It holds only a view, so the text must outlive it.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _rest(text) {}

    bool AtEnd() const { return _rest.empty(); }

    bool Skip(std::string_view anyOf)
    {
        if (AtEnd() || anyOf.find(_rest.front()) == std::string_view::npos)
            return false;
        _rest.remove_prefix(1);
        return true;
    }

    bool Number(size_t digits, int& value)
    {
        if (_rest.size() < digits || _rest.substr(0, digits).find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        value = 0;
        for (const char digit : _rest.substr(0, digits))
            value = value * 10 + (digit - '0');
        _rest.remove_prefix(digits);
        return true;
    }

private:
    std::string_view _rest;
};

bool ReadTime(Scanner& scanner, CivilTime& time)
{
    if (!scanner.Number(2, time.Hour) || !scanner.Skip(":") || !scanner.Number(2, time.Minute))
        return false;
    // Seconds may be missing, but a colon here commits the text to having them.
    if (scanner.Skip(":") && !scanner.Number(2, time.Second))
        return false;
    if (!scanner.Skip(".,"))
        return true;
    // The weight is that of the first decimal in ticks: ".25" gives 2,000,000 + 500,000. From the
    // eighth digit on it is 0, so further digits are read but add nothing.
    int weight = 1'000'000;
    for (int digit = 0; scanner.Number(1, digit); weight /= 10)
        time.Fraction += digit * weight;
    // An unchanged weight means that no digit followed the separator.
    return weight != 1'000'000;
}

bool ReadZone(Scanner& scanner, CivilTime& time)
{
    if (scanner.Skip("Zz"))
        return true;
    const bool ahead = scanner.Skip("+");
    int hours = 0, minutes = 0;
    if ((!ahead && !scanner.Skip("-")) || !scanner.Number(2, hours))
        return false;
    // "+01", "+0130" and "+01:30" pass. A colon, or anything else left after the hours, demands
    // two digits of minutes.
    if ((scanner.Skip(":") || !scanner.AtEnd()) && !scanner.Number(2, minutes))
        return false;
    time.OffsetMinutes = (ahead ? 1 : -1) * (hours * 60 + minutes);
    return hours <= 14 && minutes < 60;
}

} // namespace

DateTime DateTime::UtcNow()
{
    return FromSystemTime(Clock::WallTime());
}

DateTime DateTime::FromUnixSeconds(int64_t seconds)
{
    // Clamping first keeps the conversion from seconds to ticks from overflowing.
    return DateTime(UnixEpoch) + chrono::seconds(std::clamp(seconds, Min().ToUnixSeconds(), Max().ToUnixSeconds()));
}

DateTime DateTime::FromSystemTime(chrono::system_clock::time_point time)
{
    return DateTime(UnixEpoch) + chrono::floor<Ticks>(time.time_since_epoch());
}

std::optional<DateTime> DateTime::FromCivil(const CivilTime& time)
{
    const auto within = [](int value, int lowest, int highest) { return value >= lowest && value <= highest; };
    if (!within(time.Year, 1, 9999) || !within(time.Month, 1, 12) || !within(time.Day, 1, 31) ||
        !within(time.Hour, 0, 23) || !within(time.Minute, 0, 59) || !within(time.Second, 0, 59))
        return std::nullopt;
    // The ranges above let through days that a month lacks, such as 30 February; `ok` refuses
    // those.
    const auto date = chrono::year(time.Year) / time.Month / time.Day;
    if (!date.ok())
        return std::nullopt;
    // Subtracting the offset gives UTC: 09:30 at +60 minutes is stored as 08:30.
    return DateTime(chrono::sys_days(date) - FirstDay) +
           (chrono::hours(time.Hour) + chrono::minutes(time.Minute - time.OffsetMinutes) +
            chrono::seconds(time.Second) + Ticks(time.Fraction));
}

std::optional<DateTime> DateTime::Parse(std::string_view text, Zone whenUnmarked)
{
    const auto trimmed = Trim(text);
    Scanner scanner(trimmed);
    CivilTime time;
    if (!scanner.Number(4, time.Year) || !scanner.Skip("-") || !scanner.Number(2, time.Month) || !scanner.Skip("-") ||
        !scanner.Number(2, time.Day))
        return std::nullopt;
    if (scanner.Skip("Tt ") && !ReadTime(scanner, time))
        return std::nullopt;
    // Whatever follows the date and time must be a complete zone, with nothing after it.
    const bool marked = !scanner.AtEnd();
    if (marked && !(ReadZone(scanner, time) && scanner.AtEnd()))
        return std::nullopt;

    const auto parsed = FromCivil(time);
    // An unmarked text has offset 0, so `parsed` holds its wall time as if it were UTC. That is
    // already the answer unless local time was meant.
    if (!parsed || marked || whenUnmarked == Zone::Utc)
        return parsed;
    // The offset depends on the instant, which depends on the offset; a first guess lands on the right side of a
    // change to or from summer time.
    const auto guess = *parsed - chrono::minutes(LocalOffsetMinutes(*parsed));
    return *parsed - chrono::minutes(LocalOffsetMinutes(guess));
}

int64_t DateTime::ToUnixSeconds() const
{
    // Rounds down, not towards zero, so half a second before 1970 gives -1.
    return chrono::floor<chrono::seconds>(_ticks - UnixEpoch).count();
}

CivilTime DateTime::ToCivil(Zone zone) const
{
    const int offset = zone == Zone::Local ? LocalOffsetMinutes(*this) : 0;
    const auto shown = (*this + chrono::minutes(offset))._ticks;
    const auto days = chrono::floor<chrono::days>(shown);
    const chrono::year_month_day date(FirstDay + days);
    // Splits what is left of the day. The subseconds stay in ticks, the unit of `Fraction`.
    const chrono::hh_mm_ss clock(shown - days);
    return {.Year = static_cast<int>(date.year()),
            .Month = static_cast<int>(static_cast<unsigned>(date.month())),
            .Day = static_cast<int>(static_cast<unsigned>(date.day())),
            .Hour = static_cast<int>(clock.hours().count()),
            .Minute = static_cast<int>(clock.minutes().count()),
            .Second = static_cast<int>(clock.seconds().count()),
            .Fraction = static_cast<int>(clock.subseconds().count()),
            .OffsetMinutes = offset};
}

std::string DateTime::ToIso8601() const
{
    auto text = Format("yyyy-MM-ddTHH:mm:ss.fffffff");
    // Seven digits always follow the full stop, so the trimming cannot reach the zeros of the
    // seconds: "10.0000000" becomes "10.", then "10".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text + 'Z';
}

std::string DateTime::Format(std::string_view pattern, Zone zone) const
{
    const auto time = ToCivil(zone);
    std::string text;
    while (!pattern.empty()) {
        // Takes the pattern one run of equal characters at a time. The minimum covers the last
        // run, where the search finds nothing.
        const size_t run = std::min(pattern.find_first_not_of(pattern.front()), pattern.size());
        // The run's length is the least width: "MM" writes 3 as "03", "M" as "3".
        const auto padded = [run](int value) { return fmt::format("{:0{}}", value, run); };
        const int offset = std::abs(time.OffsetMinutes);
        switch (pattern.front()) {
        case 'y': text += padded(time.Year); break;
        case 'M': text += padded(time.Month); break;
        case 'd': text += padded(time.Day); break;
        case 'H': text += padded(time.Hour); break;
        case 'm': text += padded(time.Minute); break;
        case 's': text += padded(time.Second); break;
        // Cuts the digits without rounding: a fraction of 2,590,000 under "ff" gives "25".
        case 'f': text += fmt::format("{:07}", time.Fraction).substr(0, run); break;
        case 'z':
            text += fmt::format("{}{:02}:{:02}", time.OffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
            break;
        default: text += pattern.substr(0, run);
        }
        pattern.remove_prefix(run);
    }
    return text;
}

DateTime DateTime::Shifted(Ticks span) const
{
    // Limits the span, not the sum, so the addition cannot overflow. Min is tick 0, so `-_ticks`
    // is the way back to it.
    return DateTime(_ticks + std::clamp(span, -_ticks, Max()._ticks - _ticks));
}

} // namespace ViviruZI::inline Core
