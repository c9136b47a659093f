#include "Core/Async/PacedQueue.h"
#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

#include <thread>

namespace ViviruZI::Testing {
namespace {

// Each delivery takes a millisecond of the budget's eight: a frame hands over eight, in the order they came, and the
// rest waits for the frames after it.
TEST(PacedQueueTests, AFloodIsHandedOverABudgetAFrameInOrder)
{
    TestLoop loop;
    auto queue = PacedQueue::Create(loop.Loop().GetPoster(), 8ms);
    std::vector<int> handled;
    std::thread stack([&] {
        for (int i = 0; i < 20; ++i)
            queue->Push([&, i] {
                handled.push_back(i);
                loop.Time().Advance(1ms);
            });
    });
    stack.join();
    loop.RunUntilIdle();
    EXPECT_EQ(handled.size(), 8u);
    loop.NextFrame();
    EXPECT_EQ(handled.size(), 16u);
    loop.NextFrame();
    ASSERT_EQ(handled.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(handled[i], i);

    // Once it is empty, a new delivery is handed over at once, not a frame later.
    queue->Push([&] { handled.push_back(20); });
    loop.RunUntilIdle();
    EXPECT_EQ(handled.size(), 21u);
}

// The queue may go while a delivery or a frame's share still waits: nothing of it runs then.
TEST(PacedQueueTests, WhatWaitsIsDroppedWithTheQueue)
{
    TestLoop loop;
    auto queue = PacedQueue::Create(loop.Loop().GetPoster(), 1ms);
    int handled = 0;
    for (int i = 0; i < 3; ++i)
        queue->Push([&] {
            ++handled;
            loop.Time().Advance(1ms);
        });
    loop.RunUntilIdle();
    queue.reset();
    loop.NextFrame();
    EXPECT_EQ(handled, 1);
}

} // namespace
} // namespace ViviruZI::Testing
