#include "Engine/Rtc/Receive/JitterTarget.h"

#include <gtest/gtest.h>

namespace ViviruZI::Engine {
namespace {

using Ms = JitterTarget::Milliseconds;

constexpr Ms Second{1000};

/// `seconds` of media, weighed once a second, with the jitter given and nothing late.
Ms Steady(JitterTarget& target, Ms jitter, int seconds)
{
    Ms wait = target.Wait();
    for (int second = 0; second < seconds; ++second)
        wait = target.Update(jitter, 0, Second);
    return wait;
}

TEST(JitterTargetTests, ACalmPathKeepsTheLeastWait)
{
    JitterTarget target;
    EXPECT_EQ(target.Wait(), JitterTarget::Least);
    EXPECT_EQ(Steady(target, Ms{3}, 30), JitterTarget::Least);
}

// 100 ms ± 80 ms of delay measures about 53 ms of interarrival jitter: the wait covers the spread at once.
TEST(JitterTargetTests, TheWaitRisesAtOnceWithTheJitterAndFallsBackSlowlyOnceThePathIsCalm)
{
    JitterTarget target;
    Steady(target, Ms{3}, 5);
    EXPECT_EQ(target.Update(Ms{53}, 0, Second), Ms{179});
    // Calm again: it holds for five seconds, then gives back 10 ms a second, down to the least.
    EXPECT_EQ(Steady(target, Ms{3}, 5), Ms{179});
    EXPECT_EQ(Steady(target, Ms{3}, 3), Ms{149});
    EXPECT_EQ(Steady(target, Ms{3}, 60), JitterTarget::Least);
    // A burst of jitter on the way down takes it up again at once, and the hold starts over.
    EXPECT_EQ(Steady(target, Ms{53}, 1), Ms{179});
    EXPECT_EQ(Steady(target, Ms{3}, 7), Ms{159});
    // Falling, it stops where the jitter asks for more than the least.
    EXPECT_EQ(Steady(target, Ms{30}, 10), Ms{110});
}

// The jitter is a mean; a loaded path has a tail of packets later than it says, which the buffer drops as late.
TEST(JitterTargetTests, PacketsThatCameTooLateLengthenTheWaitWhateverTheJitterSays)
{
    JitterTarget target;
    EXPECT_EQ(target.Update(Ms{3}, 2, Second), Ms{80});
    EXPECT_EQ(target.Update(Ms{3}, 1, Second), Ms{100});
    EXPECT_EQ(target.Update(Ms{50}, 1, Second), Ms{170});
    EXPECT_EQ(Steady(target, Ms{3}, 5), Ms{170}) << "held while the path is calm";
}

TEST(JitterTargetTests, TheWaitNeverGoesBeyondTheMost)
{
    JitterTarget target;
    EXPECT_EQ(target.Update(Ms{500}, 0, Second), JitterTarget::Most);
    for (int late = 0; late < 10; ++late)
        EXPECT_EQ(target.Update(Ms{3}, 5, Second), JitterTarget::Most);
}

} // namespace
} // namespace ViviruZI::Engine
