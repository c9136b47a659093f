#include "Player/Host/ScreenAnswer.h"

#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace ViviruZI::Testing {
namespace {

using Player::ScreenAnswer;

/// A scene's load as the stage awaits it, with what the coroutine did after its `co_await`.
Task<bool> Await(ScreenAnswer::Load load, CancellationToken token, std::shared_ptr<int> wentOn)
{
    const bool answered = co_await ScreenAnswer(std::move(load), std::move(token));
    ++*wentOn;
    co_return answered;
}

/// Each way a screen can end a load, and what the stage then learns. A load that throws after it was given up is the
/// case that freed the coroutine's frame while its error still passed through it.
TEST(ScreenAnswer, TellsTheStageHowTheScreenEndedItsLoad)
{
    TestLoop loop;
    const CancellationTokenSource never;
    std::function<void()> kept;
    const struct {
        const char* Case;
        ScreenAnswer::Load Load;
        bool Answered;
        bool Throws;
    } cases[] = {
        {"answered at once", [](auto onReady) { onReady(); }, true, false},
        {"dropped at once", [](auto) {}, false, false},
        {"answered, then the load failed",
         [](auto onReady) {
             onReady();
             throw std::runtime_error("after the answer");
         },
         true, false},
        {"failed before it answered", [](auto) { throw std::runtime_error("no picture"); }, false, true},
        {"failed while holding its answer",
         [](auto onReady) {
             const auto held = std::move(onReady);
             throw std::runtime_error("no picture");
         },
         false, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Case);
        auto wentOn = std::make_shared<int>(0);
        auto task = Await(each.Load, never.Token(), wentOn);
        loop.RunUntilIdle();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(*wentOn, each.Throws ? 0 : 1);
        if (each.Throws)
            EXPECT_THROW(task.Get(), std::runtime_error);
        else
            EXPECT_EQ(task.Get(), each.Answered);
    }

    // An answer given later resumes the stage inside that call; one dropped later gives the load up.
    for (const bool answers : {true, false}) {
        auto wentOn = std::make_shared<int>(0);
        auto task = Await([&](auto onReady) { kept = std::move(onReady); }, never.Token(), wentOn);
        EXPECT_FALSE(task.IsCompleted());
        if (answers)
            kept();
        kept = nullptr;
        EXPECT_EQ(*wentOn, 1);
        EXPECT_EQ(task.Get(), answers);
    }

    // Given up by the token, the stage goes on at once and a late answer finds no one.
    CancellationTokenSource giveUp;
    auto wentOn = std::make_shared<int>(0);
    auto task = Await([&](auto onReady) { kept = std::move(onReady); }, giveUp.Token(), wentOn);
    giveUp.Cancel();
    loop.RunUntilIdle();
    EXPECT_EQ(*wentOn, 1);
    EXPECT_FALSE(task.Get());
    kept();
    kept = nullptr;
    EXPECT_EQ(*wentOn, 1);
}

} // namespace
} // namespace ViviruZI::Testing
