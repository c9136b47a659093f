/*
 * Checks how a guarded platform call turns an exception into a logged failure, how it treats a
 * cancellation, and what tag each log category puts before its lines. Tasks that throw are awaited
 * on a test loop while a log capture collects the error lines. A capture sees only what is logged
 * during its own lifetime, so the place where it is declared is part of the test.
 */
#include "Platform/Internal/Guarded.h"

#include "Core/Support/LogCapture.h"
#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;
using testing::ElementsAre;

Task<Result<int>> Throwing(std::exception_ptr error)
{
    std::rethrow_exception(error);
    // Not reached, but the co_return makes this a coroutine: the exception is stored in the task
    // and comes out where the task is awaited. As a plain function it would throw in the caller,
    // before Guarded had a task to watch.
    co_return Result<int>::Success(1);
}

TEST(Guarded, AFaultIsLoggedInTheServicesCategoryAndBecomesAFailure)
{
    TestLoop loop;
    const LogCapture log;
    const auto result =
        loop.Await(Guarded(Throwing(std::make_exception_ptr(std::runtime_error("refused"))),
                           Platform::Logs::CohortService, "exception in ConnectCohortAsync", "connectCohort failed: "));
    EXPECT_FALSE(result.IsSuccess);
    EXPECT_EQ(result.Error, "connectCohort failed: refused");
    EXPECT_THAT(log.Errors(), ElementsAre("[ViviruZI][ERROR] CohortService: exception in ConnectCohortAsync",
                                          "[ViviruZI][ERROR] runtime_error: refused"));
}

TEST(Guarded, ACancellationFailsOrIsPassedOnAsTheServiceChooses)
{
    TestLoop loop;
    const auto canceled = std::make_exception_ptr(OperationCanceled());
    EXPECT_EQ(loop.Await(Guarded(Throwing(canceled), Platform::Logs::Plain, "x", "failed: ")).Error,
              "failed: The operation was canceled.");
    // Created after the first case, so that the empty log speaks only for the cancellation that is
    // passed on.
    const LogCapture log;
    EXPECT_THROW(
        loop.Await(Guarded(Throwing(canceled), Platform::Logs::RoleplayService, "exception in StartAttemptAsync",
                           "startRoleplayAttempt failed: ", OnCancellation::PassOn)),
        OperationCanceled);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

// The lines that the platform layer's failures are known by, each as its category prints it.
TEST(Guarded, EachCategoryPrintsTheTagItsLinesAreKnownBy)
{
    const std::pair<Log::Category, std::string> lines[] = {
        {Platform::Logs::AttemptQueueDiag, "[AttemptQueueDiag] could not write again what was written at once"},
        {Platform::Logs::ScenarioStatusReporter,
         "[Remote] ScenarioStatusReporter: could not write again what was written at once"},
        {Platform::Logs::DeviceService, "DeviceService: could not write again what was written at once"},
        {Platform::Logs::EventService, "EventService: could not write again what was written at once"},
        {Platform::Logs::Plain, "could not write again what was written at once"},
    };
    for (const auto& [category, line] : lines) {
        // A new capture for each category, so that lines of one row cannot count for the next.
        const LogCapture log;
        LogFailure(category, "could not write again what was written at once", std::runtime_error("disk full"));
        EXPECT_THAT(log.Errors(),
                    ElementsAre("[ViviruZI][ERROR] " + line, "[ViviruZI][ERROR] runtime_error: disk full"))
            << category.Name();
    }
}

} // namespace
} // namespace ViviruZI::Testing
