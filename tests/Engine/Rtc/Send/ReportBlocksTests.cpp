#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/Send/ReportBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

struct Block {
    std::uint32_t About;
    std::uint8_t Fraction;
    std::int32_t Lost;
    std::uint32_t Highest;
};

/// A receiver report (type 201) or a sender report (200) from `from`, with its blocks.
Bytes Report(std::uint8_t type, std::uint32_t from, const std::vector<Block>& blocks)
{
    const size_t words = 1 + (type == 200 ? 5 : 0) + 6 * blocks.size();
    Bytes bytes{static_cast<std::uint8_t>(0x80 | blocks.size()), type, 0, static_cast<std::uint8_t>(words)};
    Put32(bytes, from);
    if (type == 200)
        for (int word = 0; word < 5; ++word)
            Put32(bytes, 0);
    for (const auto& block : blocks) {
        Put32(bytes, block.About);
        Put32(bytes, (std::uint32_t{block.Fraction} << 24) | (static_cast<std::uint32_t>(block.Lost) & 0xFFFFFF));
        Put32(bytes, block.Highest);
        for (int word = 0; word < 3; ++word)
            Put32(bytes, 0);
    }
    return bytes;
}

std::vector<VoiceRate::Block> Read(const Bytes& compound, std::uint32_t ssrc)
{
    Detail::EnsureGstreamer();
    auto* buffer = gst_buffer_new_allocate(nullptr, compound.size(), nullptr);
    gst_buffer_fill(buffer, 0, compound.data(), compound.size());
    auto blocks = Detail::ReportsOn(buffer, ssrc);
    gst_buffer_unref(buffer);
    return blocks;
}

constexpr std::uint32_t Ours = 0x11223344;

TEST(ReportBlocksTests, TheBlocksAboutOurStreamAreReadFromEveryReportOfACompoundPacket)
{
    auto compound = Report(200, 7, {{99, 10, 5, 500}, {Ours, 25, 12, 70000}});
    const auto receiverReport = Report(201, 8, {{Ours, 0, -2, 70100}});
    compound.insert(compound.end(), receiverReport.begin(), receiverReport.end());
    const auto blocks = Read(compound, Ours);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].Lost, 12);
    EXPECT_EQ(blocks[0].HighestSequence, 70000u);
    // The count of the lost is signed: duplicates take it below zero.
    EXPECT_EQ(blocks[1].Lost, -2);
    EXPECT_EQ(blocks[1].HighestSequence, 70100u);
}

TEST(ReportBlocksTests, APacketThatDoesNotParseOrSaysNothingOfUsGivesNothing)
{
    EXPECT_TRUE(Read(Report(201, 8, {{99, 10, 5, 500}}), Ours).empty());
    EXPECT_TRUE(Read(Report(201, 8, {}), Ours).empty());
    auto cut = Report(201, 8, {{Ours, 10, 5, 500}});
    cut.resize(cut.size() - 4);
    EXPECT_TRUE(Read(cut, Ours).empty());
    EXPECT_TRUE(Read({0x12, 0x34, 0x56}, Ours).empty());
}

} // namespace
} // namespace ViviruZI::Engine
