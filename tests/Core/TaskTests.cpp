/*
 * Drives coroutine tasks, their combinators, the semaphore, worker threads, the main loop's
 * shutdown and events through a loop whose time the tests move by hand. The fixture gives a test
 * its own loop, log capture and shared recorder; tasks add numbers to the recorder, so its notes
 * show who ran and in what order. Nothing here sleeps: a task that waits for a delay goes on when
 * a test advances or runs the loop. The compile-time checks state which parameters a coroutine may
 * take.
 */
#include "Core/Async/AsyncSemaphore.h"
#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

#include <span>

namespace ViviruZI::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Must be owned by a shared_ptr: its coroutines keep the object alive while they wait, which the
// first test checks through a weak pointer.
struct Recorder : std::enable_shared_from_this<Recorder> {
    // Cancelling the token ends the wait with an exception, so a cancelled call leaves no note.
    Task<int> NoteAfter(Duration delay, int value, CancellationToken token = {})
    {
        co_await Delay(delay, token);
        Notes.push_back(value);
        co_return value;
    }

    // The token governs just the wait for a turn. Once the permit is held, the note is made even
    // if the token is cancelled later.
    Task<> NoteInTurn(int value, CancellationToken token = {})
    {
        // The permit lives until the coroutine ends, so the next in line starts its second after
        // this one has noted its value.
        const auto permit = co_await Turns.AcquireAsync(token);
        co_await NoteAfter(1s, value);
    }

    std::vector<int> Notes;
    AsyncSemaphore Turns;
};

Task<int> FailAfter(Duration delay)
{
    co_await Delay(delay);
    throw std::runtime_error("broken");
}

// A reference passes in first place when it is the object of a member coroutine, as with
// Recorder&. References in later places, to strings or to closures are refused, and so are views
// and pointers to objects, since what they refer to could be gone when the coroutine resumes. A
// const char* is let through.
template <typename... Parameters>
constexpr bool Allowed = Core::Detail::SurvivesWaiting<Parameters...>;
[[maybe_unused]] const auto closure = [value = 1] { return value; };
static_assert(Allowed<> && Allowed<Recorder&, std::string> && Allowed<const Recorder&> && Allowed<int, const char*>);
static_assert(!Allowed<const std::string&> && !Allowed<Recorder&, int&> && !Allowed<int, Recorder&>);
static_assert(!Allowed<std::string_view> && !Allowed<std::span<int>> && !Allowed<Recorder*>);
static_assert(!Allowed<decltype(closure)&>);

struct TaskTest : testing::Test {
    TestLoop loop;
    LogCapture log;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(TaskTest, KeepsItsObjectAliveExactlyUntilItEnds)
{
    const std::weak_ptr watched = recorder;
    // The exchange empties the fixture's pointer, and the temporary it returns ends with this
    // statement. From here the waiting task alone keeps the recorder alive.
    const auto task = std::exchange(recorder, nullptr)->NoteAfter(2s, 7);
    loop.Advance(1999ms);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_FALSE(watched.expired());
    loop.Advance(1ms);
    EXPECT_EQ(task.Get(), 7);
    EXPECT_TRUE(watched.expired());
}

TEST_F(TaskTest, LogsOnlyErrorsThatNobodyAwaited)
{
    CancellationTokenSource source;
    // Forgotten and then cancelled: cancellation is not an error, so the log stays empty. The
    // failure awaited below reaches its caller and is not logged either.
    recorder->NoteAfter(1s, 1, source.Token()).Forget();
    source.Cancel();
    EXPECT_THROW(loop.Await(FailAfter(1s), 1s), std::runtime_error);
    EXPECT_THAT(log.Errors(), ElementsAre());

    FailAfter(1s).Forget();
    loop.Advance(1s);
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("broken")));
}

TEST_F(TaskTest, CancellationReachesLinkedSourcesAndResumesFromTheLoop)
{
    CancellationTokenSource parent;
    // The linked source is a temporary, gone after this line, yet cancelling the parent must still
    // reach the token taken from it.
    const auto byParent = recorder->NoteAfter(9s, 1, CancellationTokenSource::Linked({parent.Token()}).Token());
    auto limited = CancellationTokenSource::Linked({parent.Token()});
    limited.CancelAfter(1s);
    const auto byLimit = recorder->NoteAfter(9s, 2, limited.Token());

    loop.Advance(1s);
    EXPECT_TRUE(byLimit.IsCanceled());
    // The limit cancelled its own source and not the parent, so a caller can tell a timeout from a
    // cancellation of its own.
    EXPECT_FALSE(OperationCanceled().IsCausedBy(parent.Token()));

    parent.Cancel();
    // Cancel does not resume the waiting coroutine inside the call; that happens when the loop
    // runs next.
    EXPECT_FALSE(byParent.IsCompleted());
    loop.RunUntilIdle();
    EXPECT_TRUE(byParent.IsCanceled());
    // Cancelled delays must take their timers with them. A nine-second deadline left behind would
    // show here.
    EXPECT_EQ(loop.Loop().NextDeadline(), std::nullopt);
}

TEST_F(TaskTest, CompletionSourceServesEveryWaiterAndCancelsWhenAbandoned)
{
    std::optional<TaskCompletionSource<std::string>> source(std::in_place);
    const auto first = WithCancellation(source->GetTask(), {}), second = WithCancellation(source->GetTask(), {});
    EXPECT_TRUE(source->TrySetResult("an answer too long to be stored inline"));
    EXPECT_FALSE(source->TrySetResult("late"));
    // Replaces the completed source before the waiters are awaited: the result must outlive it.
    // The text is long so that a value moved out to the first waiter would be missing for the
    // second.
    source.emplace();
    EXPECT_EQ(loop.Await(first), "an answer too long to be stored inline");
    EXPECT_EQ(loop.Await(second), first.Get());

    const auto abandoned = WithCancellation(source->GetTask(), {});
    source.reset();
    EXPECT_THROW(loop.Await(abandoned), OperationCanceled);
}

TEST_F(TaskTest, Combines)
{
    // Results follow the order of the tasks, not of their ends: the second ends first, yet the
    // list reads 1, 2.
    const auto all = WhenAll(std::vector{recorder->NoteAfter(2s, 1), recorder->NoteAfter(1s, 2)});
    const auto failing = WhenAll(FailAfter(1s), Delay(3s));
    const auto any = WhenAny(Delay(5s), recorder->NoteAfter(2s, 3));
    const auto late = CompletesWithin(Delay(5s), 2s), early = CompletesWithin(Delay(1s), 2s);

    loop.Advance(2s);
    EXPECT_THAT(all.Get(), ElementsAre(1, 2));
    // WhenAny gives the index of the task that ended first: the note at 2s has index 1, the delay
    // of 5s index 0.
    EXPECT_EQ(any.Get(), 1u);
    EXPECT_FALSE(late.Get());
    EXPECT_TRUE(early.Get());
    // One part failed after 1s, but WhenAll holds the error back until the 3s delay has ended too.
    EXPECT_FALSE(failing.IsCompleted());
    loop.Advance(1s);
    EXPECT_THROW(failing.Get(), std::runtime_error);
}

TEST_F(TaskTest, WaitsOneFrameAtATime)
{
    int asked = 0;
    const auto task = WaitUntil([&] { return ++asked == 3; });
    loop.Advance(1s);
    loop.NextFrame();
    // Advancing a whole second does not ask again and again. The third check comes with the second
    // frame and ends the wait.
    EXPECT_EQ(asked, 2);
    loop.NextFrame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(loop.Loop().HasFrameWaiters());
}

TEST_F(TaskTest, SemaphoreServesInOrderAndSkipsWhoGaveUp)
{
    CancellationTokenSource impatient;
    recorder->NoteInTurn(1).Forget();
    recorder->NoteInTurn(2, impatient.Token()).Forget();
    recorder->NoteInTurn(3).Forget();
    recorder->NoteInTurn(4).Forget();
    // The second caller gives up while queued behind the first. Its place passes to the third,
    // which notes at 2s, and the fourth ends at 3s and returns the permit.
    impatient.Cancel();
    loop.Advance(2s);
    EXPECT_THAT(recorder->Notes, ElementsAre(1, 3));
    loop.Advance(1s);
    EXPECT_EQ(recorder->Turns.FreePlaces(), 1);
}

TEST_F(TaskTest, WorkersHandBackValuesAndErrors)
{
    EXPECT_NE(loop.Await(RunOnWorker([] { return std::this_thread::get_id(); })), std::this_thread::get_id());
    // A move-only closure and result show that neither is copied on the way to the worker and
    // back.
    EXPECT_EQ(*loop.Await(RunOnWorker([owned = std::make_unique<int>(4)]() mutable { return std::move(owned); })), 4);
    EXPECT_THROW(loop.Await(RunOnWorker([] { throw std::range_error("broken"); })), std::range_error);
}

TEST(MainLoopTest, ExitFinishesWorkersAndDestroysWaitingTasks)
{
    // Both are declared outside the block because they are read after the loop is gone, and the
    // workers count through a reference.
    std::weak_ptr<Recorder> watched;
    std::atomic<int> finished = 0;
    {
        // The loop is declared before the recorder, so the local pointer goes first. The waiting
        // tasks then own the recorder until the loop's end destroys them, while the worker jobs
        // still run to completion.
        const TestLoop loop;
        const auto recorder = std::make_shared<Recorder>();
        watched = recorder;
        for (int i = 0; i < 20; ++i) {
            recorder->NoteInTurn(i).Forget();
            RunOnWorker([&] { ++finished; }).Forget();
        }
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(finished, 20);
}

TEST(EventTest, HandlersMayChangeOrDestroyTheSender)
{
    auto event = std::make_unique<Event<int>>();
    std::vector<std::string> calls;
    Subscription removed, added;
    // The order in here matters: subscribing needs the event, so destroying it comes last. The
    // round under way goes on without it: the removed handler is skipped, the added one is not
    // called, and the last still gets its 5.
    const auto first = event->Subscribe([&](int) {
        calls.push_back("first");
        removed.Reset();
        added = event->Subscribe([&](int) { calls.push_back("added"); });
        event.reset();
    });
    removed = event->Subscribe([&](int) { calls.push_back("removed"); });
    const auto last = event->Subscribe([&](int value) { calls.push_back(std::to_string(value)); });
    event->Raise(5);
    EXPECT_THAT(calls, ElementsAre("first", "5"));
}

} // namespace
} // namespace ViviruZI::Testing
