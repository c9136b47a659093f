/*
 * Checks the helpers for dates, strings, numbers and short times against tables of input and
 * expected output. Most cases sit at an edge: the ends of the calendar, broken UTF-8, values too
 * large for an int, the change to summer time. The local-time test changes the time zone of the
 * whole process and clears it again when it ends.
 */
#include "Core/ScopeExit.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Core/Time/DateTime.h"
#include "Core/Time/ShortTime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace ViviruZI::Testing {
namespace {

TEST(DateTimeTest, ReadsEveryFormAndRefusesTheRest)
{
    // A null on the right means that the text must be refused. Offsets are taken off to reach UTC,
    // so 01:30 at +02:00 is 23:30 of the day before. Digits past the seventh are cut, not rounded:
    // .123456789 gives .1234567. The first day at +01:00 would fall before year 1 and is held at
    // the minimum.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-02-29T23:30:00Z", "2024-02-29T23:30:00Z"},
        {"2024-03-01T01:30:00.250+02:00", "2024-02-29T23:30:00.25Z"},
        {"2024-03-01 10:00-0130", "2024-03-01T11:30:00Z"},
        {"2024-03-01T10:00:00.123456789", "2024-03-01T10:00:00.1234567Z"},
        {" 2024-03-01 ", "2024-03-01T00:00:00Z"},
        {"0001-01-01T00:00:00+01:00", "0001-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59.9999999Z", "9999-12-31T23:59:59.9999999Z"},
        {"2023-02-29", nullptr},
        {"0000-01-01", nullptr},
        {"2024-03-01T24:00:00Z", nullptr},
        {"2024-03-01T10:00:00.Z", nullptr},
        {"2024-03-01T10:00:00Zx", nullptr},
        {"", nullptr},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = DateTime::Parse(text);
        EXPECT_EQ(parsed ? parsed->ToIso8601() : "refused", expected ? expected : "refused") << text;
    }
    EXPECT_EQ(DateTime::FromUnixSeconds(1'709'251'200).ToIso8601(), "2024-03-01T00:00:00Z");
    // Seconds beyond the calendar are held near its end; an overflow would wrap round and make the
    // difference small or negative.
    EXPECT_GT(DateTime::FromUnixSeconds(INT64_MAX) - DateTime::Min(), std::chrono::years(9998));
}

TEST(DateTimeTest, LocalTimeFollowsSummerTime)
{
    // Declared before the zone is set, so it is undone however the test ends. The C library takes
    // up a changed TZ through tzset, hence the call after both changes.
    const ScopeExit restore([] {
        ::unsetenv("TZ");
        ::tzset();
    });
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    const auto local = DateTime::Zone::Local;
    EXPECT_EQ(DateTime::Parse("2024-01-01T12:00Z")->Format("HH:mm zzz", local), "13:00 +01:00");
    EXPECT_EQ(DateTime::Parse("2024-07-01T12:00Z")->Format("HH:mm zzz", local), "14:00 +02:00");
    // Summer time starts at 02:00 on this day, so 01:30 still counts as +01:00 and gives 00:30
    // UTC.
    EXPECT_EQ(DateTime::Parse("2024-03-31T01:30", local)->ToIso8601(), "2024-03-31T00:30:00Z");
}

// U+3000 is the bytes E3 80 80. Cut short to E3 80 it is no space and stays, and it also shields
// the plain space before it.
TEST(StringsTest, TrimReadsBothEndsAsCharacters)
{
    // From the end the characters are found by their lead bytes; bytes that make none are kept, as from the start.
    for (const auto& [text, trimmed] : {std::pair<std::string, std::string>{"", ""},
                                        {"\u3000\u2003 ", ""},
                                        {"word", "word"},
                                        {" a \u00A0 b ", "a \u00A0 b"},
                                        {"\u3000é\u3000", "é"},
                                        {"😀\u2003", "😀"},
                                        {" x\x80 ", "x\x80"},
                                        {" \x80", "\x80"},
                                        {"x \xE3\x80", "x \xE3\x80"},
                                        {"\xE3\x80\x80x\xE3\x80\x80", "x"},
                                        {"\x80\x80\x80\x80 ", "\x80\x80\x80\x80"}})
        EXPECT_EQ(Trim(text), trimmed) << text;
}

TEST(StringsTest, KnowsUnicode)
{
    EXPECT_EQ(Trim("\u00A0\t a b\u3000\n"), "a b");
    EXPECT_EQ(Trim(" \u2003"), "");
    // The ß has no single capital letter and stays as it is; a byte that is not UTF-8 becomes
    // U+FFFD.
    EXPECT_EQ(ToUpper("straße é\xFF"), "STRAßE É\uFFFD");
    EXPECT_TRUE(EqualsIgnoreCase("ÉCOLE", "école"));
    EXPECT_FALSE(EqualsIgnoreCase("école", "écoles"));
    EXPECT_EQ(Utf16Length("aé😀"), 4u);
    // The emoji takes two UTF-16 units, the third and fourth. A prefix of three would split it, so
    // it is left out whole.
    EXPECT_EQ(Utf16Prefix("aé😀", 3), "aé");
    // Compared by bytes, é would come after Z; for display it sorts with e.
    EXPECT_LT(CompareForDisplay("école", "Zebra"), 0);
}

TEST(NumbersTest, RoundsHalfToEvenAndParsesWholeTextsOnly)
{
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(-3.5), -4);
    // Rounding holds a value that is too large at the limit, whereas parsing 2147483648, one above
    // INT_MAX, gives nothing.
    EXPECT_EQ(RoundToInt(1e30), INT_MAX);
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseDouble("-1.5e1"), -15.0);
    for (const char* text : {"", "1.5", "12px", "+-1", "2147483648"})
        EXPECT_EQ(ParseInt(text), std::nullopt) << text;
}

TEST(ShortTimeTest, FollowsTheLocale)
{
    const CivilTime time{.Hour = 15, .Minute = 5};
    // The pattern leaves the separator open, since locale data may put a plain or a narrow
    // no-break space before PM.
    EXPECT_THAT(FormatShortTime(time, "en_US"), testing::MatchesRegex("3:05.+PM"));
    for (const char* locale : {"en_GB", "de_DE", "en_US_POSIX"})
        EXPECT_EQ(FormatShortTime(time, locale), "15:05") << locale;
}

} // namespace
} // namespace ViviruZI::Testing
