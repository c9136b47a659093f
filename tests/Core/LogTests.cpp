#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Core/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace ViviruZI::Testing {
namespace {

using testing::ElementsAre;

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
        Log::Debug("d {}", Counted{&formatted});
        Log::Info("i {}", Counted{&formatted});
        Log::Warning("w {}", Counted{&formatted});
        Log::Error("e {}", Counted{&formatted});
        Log::Diagnostic("g {}", Counted{&formatted});
    };

    writeEach();
    EXPECT_EQ(log.Text(), "[ViviruZI][DEBUG] d 1\n[ViviruZI][INFO] i 2\n[ViviruZI][WARN] w 3\n"
                          "[ViviruZI][ERROR] e 4\n[ViviruZI][DIAG] g 5\n");

    log.Clear();
    formatted = 0;
    Log::SetLevel(Log::Level::Warning);
    writeEach();
    Log::Write(Log::Level::Info, "not shown");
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
    Log::Exception(std::invalid_argument("no such scenario"));
    EXPECT_THAT(log.Errors(), ElementsAre("[ViviruZI][ERROR] invalid_argument: no such scenario"));
}

TEST(Log, LevelsAreChosenByTheirNames)
{
    for (const auto level : {Log::Level::Debug, Log::Level::Info, Log::Level::Warning, Log::Level::Error})
        EXPECT_EQ(Log::ParseLevel(Log::NameOf(level)), level);
    for (const char* name : {"", "warn", "Debug", "diagnostic", "verbose"})
        EXPECT_FALSE(Log::ParseLevel(name)) << name;
}

} // namespace
} // namespace ViviruZI::Testing
