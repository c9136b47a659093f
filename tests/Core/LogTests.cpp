#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Core/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace ViviruZI::Testing {
namespace {

using testing::ElementsAre;

constexpr Log::Category Untagged{"Test", Log::Category::Tag::Hidden};
constexpr Log::Category Remote{"Remote"};
constexpr Log::Category Service{"DeviceService", Log::Category::Tag::Labelled};

/// Counts how often a line's argument is formatted, so that a hidden line is seen to cost nothing.
struct Counted {
    int* Formatted;
};
} // namespace
} // namespace ViviruZI::Testing

template <>
struct fmt::formatter<ViviruZI::Testing::Counted> : fmt::formatter<int> {
    auto format(const ViviruZI::Testing::Counted& counted, format_context& context) const
    {
        return fmt::formatter<int>::format(++*counted.Formatted, context);
    }
};

namespace ViviruZI::Testing {
namespace {

TEST(Log, EachLevelHasItsPrefixAndALevelHidesWhatIsBelowIt)
{
    const ScopeExit restore([] { Log::SetLevel(Log::Level::Debug); });
    LogCapture log;
    int formatted = 0;
    const auto writeEach = [&] {
        Log::Debug(Untagged, "d {}", Counted{&formatted});
        Log::Info(Untagged, "i {}", Counted{&formatted});
        Log::Warning(Untagged, "w {}", Counted{&formatted});
        Log::Error(Untagged, "e {}", Counted{&formatted});
        Log::Diagnostic(Untagged, "g {}", Counted{&formatted});
    };

    writeEach();
    EXPECT_EQ(log.Text(), "[ViviruZI][DEBUG] d 1\n[ViviruZI][INFO] i 2\n[ViviruZI][WARN] w 3\n"
                          "[ViviruZI][ERROR] e 4\n[ViviruZI][DIAG] g 5\n");

    log.Clear();
    formatted = 0;
    Log::SetLevel(Log::Level::Warning);
    writeEach();
    Log::Write(Log::Level::Info, Untagged, "not shown");
    EXPECT_EQ(log.Text(), "[ViviruZI][WARN] w 1\n[ViviruZI][ERROR] e 2\n[ViviruZI][DIAG] g 3\n");

    // A diagnostic line traces a fault in the field: no level hides it.
    log.Clear();
    Log::SetLevel(Log::Level::Diagnostic);
    writeEach();
    EXPECT_THAT(log.Warnings(), testing::IsEmpty());
    EXPECT_THAT(log.Errors(), ElementsAre("[ViviruZI][ERROR] e 4"));
    EXPECT_THAT(log.Lines(Log::Level::Diagnostic), ElementsAre("[ViviruZI][DIAG] g 5"));
}

TEST(Log, AnExceptionIsAnErrorWithItsTypeAndMessage)
{
    const LogCapture log;
    Log::Exception(Untagged, std::invalid_argument("no such scenario"));
    EXPECT_THAT(log.Errors(), ElementsAre("[ViviruZI][ERROR] invalid_argument: no such scenario"));
}

TEST(Log, LevelsAreChosenByTheirNames)
{
    for (const auto level : {Log::Level::Debug, Log::Level::Info, Log::Level::Warning, Log::Level::Error})
        EXPECT_EQ(Log::ParseLevel(Log::NameOf(level)), level);
    for (const char* name : {"", "warn", "Debug", "diagnostic", "verbose"})
        EXPECT_FALSE(Log::ParseLevel(name)) << name;
}

TEST(Log, ACategoryShowsAsItsTagAndListenersReceiveIt)
{
    std::vector<std::string> seen;
    const auto listening = Log::Listen([&](Log::Level level, const Log::Category& category, std::string_view line) {
        seen.push_back(fmt::format("{}/{}: {}", Log::NameOf(level), category.Name(), line));
    });
    Log::Info(Remote, "Provider: {}", "stream Capturing");
    Log::Warning(Service, "Polling stopped");
    Log::Debug(Untagged, "Response body: {{}}");
    EXPECT_THAT(seen, ElementsAre("info/Remote: [ViviruZI][INFO] [Remote] Provider: stream Capturing",
                                  "warning/DeviceService: [ViviruZI][WARN] DeviceService: Polling stopped",
                                  "debug/Test: [ViviruZI][DEBUG] Response body: {}"));
}

TEST(Log, ACategoryCanHaveALevelOfItsOwn)
{
    const ScopeExit restore([] { Log::SetLevel(Log::Level::Debug); });
    LogCapture log;
    Log::SetLevels(*Log::ParseLevels("warning,Remote=debug"));
    Log::Debug(Remote, "shown");
    Log::Info(Untagged, "hidden");
    Log::Warning(Service, "shown too");
    EXPECT_EQ(log.Text(), "[ViviruZI][DEBUG] [Remote] shown\n[ViviruZI][WARN] DeviceService: shown too\n");

    // No choice hides a diagnostic line.
    log.Clear();
    Log::SetLevels(*Log::ParseLevels("error,Remote=error"));
    Log::Diagnostic(Remote, "traced");
    Log::Warning(Remote, "hidden");
    EXPECT_EQ(log.Text(), "[ViviruZI][DIAG] [Remote] traced\n");
}

TEST(Log, LevelsForCategoriesAreReadFromAList)
{
    const auto levels = Log::ParseLevels(" info , Anam=debug,Remote = warning");
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->Default, Log::Level::Info);
    EXPECT_EQ(levels->ByCategory, (std::map<std::string, Log::Level, std::less<>>{{"Anam", Log::Level::Debug},
                                                                                  {"Remote", Log::Level::Warning}}));

    // Only categories: the rest keep the level that was chosen before.
    const auto onlyOne = Log::ParseLevels("Anam=debug", Log::Level::Warning);
    ASSERT_TRUE(onlyOne);
    EXPECT_EQ(onlyOne->Default, Log::Level::Warning);
    EXPECT_EQ(onlyOne->ByCategory.size(), 1u);

    for (const char* text : {"", "loud", "info,", "=debug", "Anam=", "Anam=verbose", "info,,Anam=debug"})
        EXPECT_FALSE(Log::ParseLevels(text)) << text;
}

} // namespace
} // namespace ViviruZI::Testing
