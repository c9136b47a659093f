#include "AiConversation/Call/FarEndWatch.h"

#include <gmock/gmock.h>

#include <functional>

namespace ViviruZI::AiConversation {
namespace {

using testing::HasSubstr;

struct Verdict {
    std::optional<std::string> Reason;
    /// Since the media came up.
    Duration At{};
    int Reports = 0;
};

/// A call checked every 100 ms for a minute from the moment its media came up, with the packets that the far end had
/// sent by each moment, and with what else happened at which moment.
Verdict Watch(const std::function<std::uint64_t(Duration)>& packets,
              const std::function<void(FarEndWatch&, Duration)>& happenings = {})
{
    FarEndWatch watch;
    Verdict verdict;
    const Duration start = 3s;
    watch.MediaUp(start, 40);
    for (Duration since{}; since <= 60s; since += 100ms) {
        if (happenings)
            happenings(watch, since);
        if (auto reason = watch.Check(start + since, packets(since))) {
            if (!verdict.Reason) {
                verdict.Reason = reason;
                verdict.At = since;
            }
            ++verdict.Reports;
        }
    }
    return verdict;
}

const auto Open = [](FarEndWatch& watch, Duration since) {
    if (since == 500ms)
        watch.ChannelOpened();
};

/// 50 packets a second from the media's start, until the far end stops at `quiet`.
std::function<std::uint64_t(Duration)> Flowing(Duration quiet = 1h)
{
    return [quiet](Duration since) { return 40 + static_cast<std::uint64_t>(ToSeconds(std::min(since, quiet)) * 50); };
}

TEST(FarEndWatchTests, AFarEndThatSendsNothingIsGoneAtTheLimitCountedFromItsLastPacketOnce)
{
    const auto quietAtTen = Watch(Flowing(10s), Open);
    ASSERT_TRUE(quietAtTen.Reason);
    EXPECT_EQ(*quietAtTen.Reason, "the avatar service has sent nothing for 15 s");
    EXPECT_EQ(quietAtTen.At, 10s + FarEndWatch::SilenceLimit);
    EXPECT_EQ(quietAtTen.Reports, 1);

    // Nothing after the media came up at all: from the moment they did.
    EXPECT_EQ(Watch([](Duration) { return std::uint64_t{40}; }, Open).At, FarEndWatch::SilenceLimit);

    // Gaps below the limit, however many, are no end.
    const auto gappy = Watch(
        [](Duration since) {
            return 40 +
                   static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count() / 14);
        },
        Open);
    EXPECT_FALSE(gappy.Reason) << *gappy.Reason;
}

TEST(FarEndWatchTests, ALeavingEndsTheCallInItsOwnWordsAfterItsGraceAndOnlyTheFirstCounts)
{
    const auto left = Watch(Flowing(), [](FarEndWatch& watch, Duration since) {
        Open(watch, since);
        if (since == 7s) {
            watch.Left("it closed its DTLS session", 3s + since);
            watch.Left("its SCTP association ended", 3s + since);
        }
    });
    EXPECT_EQ(left.Reason, "the avatar service left the call: it closed its DTLS session");
    EXPECT_EQ(left.At, 7s + FarEndWatch::LeavingGrace) << "time for the socket to explain it first";
    EXPECT_EQ(left.Reports, 1);

    EXPECT_FALSE(Watch(Flowing(), Open).Reason) << "a far end that stays and talks is no end";
}

TEST(FarEndWatchTests, AChannelThatNeverOpensEndsTheCallAtItsLimitWhileOneThatOpensLateDoesNot)
{
    const auto never = Watch(Flowing());
    ASSERT_TRUE(never.Reason);
    EXPECT_THAT(*never.Reason, HasSubstr("the data channel did not open within 30 s of the media"));
    EXPECT_EQ(never.At, FarEndWatch::ChannelOpenLimit);
    EXPECT_EQ(never.Reports, 1);

    const auto late = Watch(Flowing(), [](FarEndWatch& watch, Duration since) {
        if (since == FarEndWatch::ChannelOpenLimit - 100ms)
            watch.ChannelOpened();
    });
    EXPECT_FALSE(late.Reason) << *late.Reason;
}

TEST(FarEndWatchTests, NothingIsJudgedBeforeTheMediaComeUp)
{
    FarEndWatch watch;
    watch.ChannelOpened();
    for (Duration now{}; now < 60s; now += 1s)
        EXPECT_EQ(watch.Check(now, 0), std::nullopt);
    watch.MediaUp(60s, 0);
    watch.MediaUp(70s, 0);
    EXPECT_EQ(watch.Check(60s + FarEndWatch::SilenceLimit - 1ms, 0), std::nullopt);
    EXPECT_EQ(watch.Check(60s + FarEndWatch::SilenceLimit, 0), "the avatar service has sent nothing for 15 s")
        << "the first media-up counts";
}

} // namespace
} // namespace ViviruZI::AiConversation
