#include "Engine/Rtc/GstSupport.h"
#include "Engine/Rtc/Send/ReportBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t Ours = 0x11223344;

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

/// A transport-wide feedback message (RTPFB, format 15) with the FCI's words after its fixed part: `chunks`, each a
/// 16-bit status chunk, padded to a word.
Bytes Feedback(std::uint16_t base, std::uint16_t count, const std::vector<std::uint16_t>& chunks)
{
    Bytes fci{static_cast<std::uint8_t>(base >> 8),
              static_cast<std::uint8_t>(base),
              static_cast<std::uint8_t>(count >> 8),
              static_cast<std::uint8_t>(count),
              0,
              0,
              1,
              0};
    for (const auto chunk : chunks) {
        fci.push_back(static_cast<std::uint8_t>(chunk >> 8));
        fci.push_back(static_cast<std::uint8_t>(chunk));
    }
    while (fci.size() % 4 != 0)
        fci.push_back(0);
    Bytes bytes{0x80 | 15, 205, 0, static_cast<std::uint8_t>(2 + fci.size() / 4)};
    Put32(bytes, 8);
    Put32(bytes, Ours);
    bytes.insert(bytes.end(), fci.begin(), fci.end());
    return bytes;
}

Detail::FarEndsWord ReadWord(const Bytes& compound, std::uint32_t ssrc)
{
    Detail::EnsureGstreamer();
    auto* buffer = gst_buffer_new_allocate(nullptr, compound.size(), nullptr);
    gst_buffer_fill(buffer, 0, compound.data(), compound.size());
    auto word = Detail::ReadRtcp(buffer, ssrc);
    gst_buffer_unref(buffer);
    return word;
}

std::vector<VoiceRate::Block> Read(const Bytes& compound, std::uint32_t ssrc)
{
    return ReadWord(compound, ssrc).Reports;
}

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

// A far end that takes the transport-wide sequence sends its feedback beside its reports, often in the same compound
// packet; other feedback of the same type (a NACK) is not taken for it, and one cut short is left out.
TEST(ReportBlocksTests, TransportWideFeedbackIsReadBesideTheReports)
{
    auto compound = Report(201, 8, {{Ours, 0, 3, 900}});
    // Two packets arrived, then three were lost: a run of two "small delta", a run of three "not received".
    const auto feedback = Feedback(65534, 5, {0x2000 | 2, 0x0000 | 3});
    compound.insert(compound.end(), feedback.begin(), feedback.end());
    const Bytes nack{0x80 | 1, 205, 0, 3, 0, 0, 0, 8, 0x11, 0x22, 0x33, 0x44, 0, 5, 0, 0};
    compound.insert(compound.end(), nack.begin(), nack.end());
    const auto word = ReadWord(compound, Ours);
    ASSERT_EQ(word.Reports.size(), 1u);
    ASSERT_EQ(word.Feedback.size(), 1u);
    EXPECT_EQ(word.Feedback[0].Base, 65534);
    EXPECT_EQ(word.Feedback[0].Arrived, (std::vector<bool>{true, true, false, false, false}));

    // It says five packets and gives none of their chunks.
    const auto cut = Feedback(10, 5, {});
    EXPECT_TRUE(ReadWord(cut, Ours).Feedback.empty());
}

} // namespace
} // namespace ViviruZI::Engine
