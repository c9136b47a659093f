#include "Engine/Rtc/Send/OneWayWatch.h"

#include <gtest/gtest.h>

namespace ViviruZI::Engine {
namespace {

constexpr auto Limit = OneWayWatch::Limit;

// A far end that reports ours arriving keeps the watch quiet however long the call; one whose reports stop showing
// more of ours is told once `Limit` of our voice has gone out since the last that did.
TEST(OneWayWatch, TellsOfAPathThatCarriesOneWayOnlyAfterItsLimit)
{
    OneWayWatch watch;
    std::uint32_t highest = 1000;
    std::uint64_t sent = 0;
    for (; sent < 5 * Limit; sent += 50)
        EXPECT_TRUE(watch.Report(highest += 50, sent));
    EXPECT_FALSE(watch.OneWay(sent));
    const auto lastArrival = sent - 50;
    for (; sent < lastArrival + Limit; sent += 50) {
        EXPECT_FALSE(watch.Report(highest, sent)) << "the same highest sequence again";
        EXPECT_FALSE(watch.OneWay(sent));
    }
    EXPECT_TRUE(watch.OneWay(lastArrival + Limit));
    // Ours arriving again, later.
    EXPECT_TRUE(watch.Report(highest + 1, sent));
    EXPECT_FALSE(watch.OneWay(sent + Limit - 1));
}

// A far end that never reports ours arriving is one that does not report, not one that hears nothing; a report that
// comes late, with a highest sequence below one already seen, shows nothing new.
TEST(OneWayWatch, ArmsOnlyOnceAReportShowedOursArriving)
{
    OneWayWatch silent;
    EXPECT_FALSE(silent.OneWay(100 * Limit));
    OneWayWatch late;
    EXPECT_TRUE(late.Report(500, 0));
    EXPECT_FALSE(late.Report(400, Limit / 2));
    EXPECT_TRUE(late.OneWay(Limit));
}

// A far end that gives feedback on each packet may stop its receiver reports: its feedback showing ours arriving
// keeps the watch quiet, feedback alone arms it, and once the feedback too stops showing ours the limit runs.
TEST(OneWayWatch, FeedbackOnEachPacketCountsAsAReport)
{
    OneWayWatch watch;
    EXPECT_TRUE(watch.Report(1000, 0));
    std::uint64_t sent = 0;
    for (; sent < 3 * Limit; sent += 250)
        watch.Arrived(sent);
    EXPECT_FALSE(watch.OneWay(sent));
    EXPECT_FALSE(watch.OneWay(sent - 250 + Limit - 1));
    EXPECT_TRUE(watch.OneWay(sent - 250 + Limit));
    OneWayWatch feedbackOnly;
    EXPECT_FALSE(feedbackOnly.OneWay(Limit));
    feedbackOnly.Arrived(Limit);
    EXPECT_FALSE(feedbackOnly.OneWay(2 * Limit - 1));
    EXPECT_TRUE(feedbackOnly.OneWay(2 * Limit));
}

// A move of the media gives the new path `AfterMove` of our voice to show it arriving, and never less than the
// limit from the last arrival.
TEST(OneWayWatch, AMoveGivesTheNewPathItsOwnTime)
{
    OneWayWatch watch;
    EXPECT_TRUE(watch.Report(1, 0));
    watch.Moved(Limit - 10);
    EXPECT_FALSE(watch.OneWay(Limit));
    EXPECT_FALSE(watch.OneWay(Limit - 10 + OneWayWatch::AfterMove - 1));
    EXPECT_TRUE(watch.OneWay(Limit - 10 + OneWayWatch::AfterMove));
    OneWayWatch early;
    EXPECT_TRUE(early.Report(1, 0));
    early.Moved(10);
    EXPECT_TRUE(early.OneWay(Limit));
}

} // namespace
} // namespace ViviruZI::Engine
