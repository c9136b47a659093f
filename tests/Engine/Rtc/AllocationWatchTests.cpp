#include "Engine/Rtc/AllocationWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using Bytes = std::vector<unsigned char>;

/// A STUN message of that type, with an ERROR-CODE when a code is given.
Bytes Message(unsigned type, int code = 0, std::string reason = {})
{
    Bytes attributes;
    if (code) {
        const auto length = 4 + reason.size();
        attributes = {0x00, 0x09, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length),
                      0,    0,    static_cast<unsigned char>(code / 100),  static_cast<unsigned char>(code % 100)};
        attributes.insert(attributes.end(), reason.begin(), reason.end());
        while (attributes.size() % 4)
            attributes.push_back(0);
    }
    Bytes message = {static_cast<unsigned char>(type >> 8),
                     static_cast<unsigned char>(type),
                     static_cast<unsigned char>(attributes.size() >> 8),
                     static_cast<unsigned char>(attributes.size()),
                     0x21,
                     0x12,
                     0xA4,
                     0x42};
    message.resize(20, 7);
    message.insert(message.end(), attributes.begin(), attributes.end());
    return message;
}

const Bytes Challenge = Message(0x0113, 401, "Unauthorized");
const Bytes Allocated = Message(0x0103);
/// Channel data of 5 bytes, padded to 8 as it is over TCP.
const Bytes ChannelData = {0x40, 0x00, 0x00, 0x05, 1, 2, 3, 4, 5, 0, 0, 0};

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

/// The watch's verdict on a stream, fed in pieces of every size from one byte up: "allocated", the refusal, or
/// "none".
std::string VerdictOn(const Bytes& stream)
{
    std::string first;
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        AllocationWatch watch;
        std::vector<std::string> verdicts;
        for (std::size_t at = 0; at < stream.size(); at += piece)
            if (auto verdict = watch.FromRelay(stream.data() + at, std::min(piece, stream.size() - at)))
                verdicts.push_back(verdict->Allocated ? "allocated" : verdict->Refusal);
        const auto seen = verdicts.empty() ? std::string("none") : verdicts.front();
        EXPECT_LE(verdicts.size(), 1u) << "in pieces of " << piece;
        if (piece == 1)
            first = seen;
        EXPECT_EQ(seen, first) << "in pieces of " << piece;
    }
    return first;
}

TEST(AllocationWatchTests, TheRelaysAnswerToTheAllocationIsReadHoweverTheStreamIsCut)
{
    const std::pair<Bytes, const char*> cases[] = {
        {Joined({Challenge, Allocated}), "allocated"},
        {Joined({Challenge, Challenge}), "401 Unauthorized"},
        {Joined({Challenge, Message(0x0113, 438, "Stale Nonce"), Allocated}), "allocated"},
        {Joined({Challenge, Message(0x0113, 486, "Allocation Quota Reached")}), "486 Allocation Quota Reached"},
        {Joined({Message(0x0113, 403, "Forbidden")}), "403 Forbidden"},
        {Joined({Challenge, Message(0x0113, 508)}), "508"},
        {Joined({Challenge}), "none"},
        // A binding answer and channel data are not the allocation's; what follows the verdict is not read.
        {Joined({Message(0x0101), ChannelData, Challenge, Allocated, Challenge, Challenge}), "allocated"},
        // Not TURN at all: nothing is made of it.
        {Joined({Bytes{0xC0, 0, 0, 0}, Challenge, Challenge}), "none"},
    };
    for (const auto& [stream, verdict] : cases)
        EXPECT_EQ(VerdictOn(stream), verdict);
}

} // namespace
} // namespace ViviruZI::Engine
