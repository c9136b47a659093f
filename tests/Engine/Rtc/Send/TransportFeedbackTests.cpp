#include "Engine/Rtc/Send/TransportFeedback.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ViviruZI::Engine {
namespace {

/// An FCI: the base number, the count of packets and a made-up reference time, then the status chunks. The receive
/// deltas that would follow are not read, so none are given.
std::vector<std::uint8_t> Fci(std::uint16_t base, std::uint16_t count, const std::vector<std::uint16_t>& chunks)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(base >> 8),
                                    static_cast<std::uint8_t>(base),
                                    static_cast<std::uint8_t>(count >> 8),
                                    static_cast<std::uint8_t>(count),
                                    0x12,
                                    0x34,
                                    0x56,
                                    7};
    for (const auto chunk : chunks) {
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
        bytes.push_back(static_cast<std::uint8_t>(chunk));
    }
    return bytes;
}

std::vector<bool> Statuses(const char* marks)
{
    std::vector<bool> arrived;
    for (; *marks; ++marks)
        arrived.push_back(*marks == '+');
    return arrived;
}

TEST(TransportFeedbackTests, EveryKindOfStatusChunkIsRead)
{
    const struct {
        const char* Name;
        std::uint16_t Count;
        std::vector<std::uint16_t> Chunks;
        const char* Arrived; // + arrived, - lost
    } cases[] = {
        {"a run of arrivals with small deltas", 4, {0x2000 | 4}, "++++"},
        {"a run of arrivals with large deltas", 3, {0x4000 | 3}, "+++"},
        {"a run of losses", 3, {0x0000 | 3}, "---"},
        {"a run longer than the count", 2, {0x2000 | 9}, "++"},
        {"fourteen one-bit symbols", 14, {0x8000 | 0b10'1100'0000'0001}, "+-++---------+"},
        {"seven two-bit symbols, the last cut by the count", 6, {0xc000 | 0b01'00'10'00'01'01'00}, "+-+-++"},
        {"one-bit symbols past the count are padding", 3, {0x8000 | 0b11'1111'1111'1111}, "+++"},
        {"runs and vectors together", 17, {0x0000 | 3, 0x8000 | 0b01'0101'0101'0101}, "----+-+-+-+-+-+-+"},
        {"nothing", 0, {}, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        const auto feedback = TransportFeedback::Read(Fci(4660, test.Count, test.Chunks));
        ASSERT_TRUE(feedback);
        EXPECT_EQ(feedback->Base, 4660);
        EXPECT_EQ(feedback->Arrived, Statuses(test.Arrived));
    }
}

TEST(TransportFeedbackTests, AMessageCutShortOrWithAReservedSymbolIsNotRead)
{
    EXPECT_FALSE(TransportFeedback::Read(std::vector<std::uint8_t>{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(TransportFeedback::Read(Fci(1, 20, {0x2000 | 10})));
    EXPECT_FALSE(TransportFeedback::Read(Fci(1, 2, {0x6000 | 2})));
    EXPECT_FALSE(TransportFeedback::Read(Fci(1, 7, {0xc000 | 0b11'01'01'01'01'01'01})));
}

TransportFeedback Said(std::uint16_t base, const char* marks)
{
    return {base, Statuses(marks)};
}

// The tally is what a receiver report would say: losses in all, against the packets that have had a word. It follows
// the numbers over their wrap, takes a later word on a packet over an earlier one, and counts a message that never
// came neither way.
TEST(TransportFeedbackTests, TheTallyCountsEachPacketOnceByItsLastWord)
{
    FeedbackTally tally;
    auto block = tally.Count(Said(65533, "++-+-"));
    EXPECT_EQ(block.Lost, 2);
    EXPECT_EQ(block.HighestSequence, 5u);
    // Those lost at 65535 and 1 came late, and the far end tells of them again with two more.
    block = tally.Count(Said(65535, "+++-+"));
    EXPECT_EQ(block.Lost, 1);
    EXPECT_EQ(block.HighestSequence, 7u);
    // A message on 4 to 9 was lost: those packets are not counted at all.
    block = tally.Count(Said(10, "--++"));
    EXPECT_EQ(block.Lost, 3);
    EXPECT_EQ(block.HighestSequence, 11u);
    // A word on a packet long gone changes nothing; nor does a repeat.
    block = tally.Count(Said(static_cast<std::uint16_t>(10 - 2000), "-"));
    block = tally.Count(Said(10, "--++"));
    EXPECT_EQ(block.Lost, 3);
    EXPECT_EQ(block.HighestSequence, 11u);
}

} // namespace
} // namespace ViviruZI::Engine
