#include "Engine/Rtc/Ice/AllocationWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using Bytes = std::vector<unsigned char>;

void AppendAttribute(Bytes& bytes, unsigned type, const Bytes& value)
{
    bytes.insert(bytes.end(),
                 {static_cast<unsigned char>(type >> 8), static_cast<unsigned char>(type),
                  static_cast<unsigned char>(value.size() >> 8), static_cast<unsigned char>(value.size())});
    bytes.insert(bytes.end(), value.begin(), value.end());
    while (bytes.size() % 4)
        bytes.push_back(0);
}

/// A STUN message of that type in transaction `id`, with an ERROR-CODE when a code is given, and a MESSAGE-INTEGRITY
/// when it carries the credentials.
Bytes Message(unsigned type, char id, int code = 0, std::string reason = {}, bool credentials = false)
{
    Bytes message = {
        static_cast<unsigned char>(type >> 8), static_cast<unsigned char>(type), 0, 0, 0x21, 0x12, 0xA4, 0x42};
    message.resize(20, static_cast<unsigned char>(id));
    if (code) {
        Bytes value = {0, 0, static_cast<unsigned char>(code / 100), static_cast<unsigned char>(code % 100)};
        value.insert(value.end(), reason.begin(), reason.end());
        AppendAttribute(message, 0x0009, value);
    }
    if (credentials)
        AppendAttribute(message, 0x0008, Bytes(20, 0x5a));
    message[2] = static_cast<unsigned char>((message.size() - 20) >> 8);
    message[3] = static_cast<unsigned char>(message.size() - 20);
    return message;
}

struct Step {
    bool FromAgent;
    Bytes Data;
};

Step Ask(char id)
{
    return {true, Message(0x0003, id)};
}
Step AskWithCredentials(char id)
{
    return {true, Message(0x0003, id, 0, {}, true)};
}
Step Refuse(char id, int code, std::string reason = {})
{
    return {false, Message(0x0113, id, code, std::move(reason))};
}
Step Allocate(char id)
{
    return {false, Message(0x0103, id)};
}

/// The watch's verdicts on an exchange, each side's bytes fed in pieces of every size from one byte up: "allocated"
/// or the refusal, then "no permission: " and its refusal, or "none".
std::string VerdictOn(const std::vector<Step>& exchange)
{
    std::string first;
    for (std::size_t piece = 1; piece <= 64; ++piece) {
        AllocationWatch watch;
        std::vector<std::string> verdicts;
        for (const auto& step : exchange)
            for (std::size_t at = 0; at < step.Data.size(); at += piece) {
                const auto size = std::min(piece, step.Data.size() - at);
                if (step.FromAgent)
                    watch.FromAgent(step.Data.data() + at, size);
                else
                    for (const auto& verdict : watch.FromRelay(step.Data.data() + at, size))
                        verdicts.push_back(verdict.About == AllocationWatch::Verdict::On::Permission
                                               ? "no permission: " + verdict.Refusal
                                           : verdict.Allocated ? "allocated"
                                                               : verdict.Refusal);
            }
        std::string seen;
        for (const auto& verdict : verdicts)
            seen += (seen.empty() ? "" : ", ") + verdict;
        if (seen.empty())
            seen = "none";
        if (piece == 1)
            first = seen;
        EXPECT_EQ(seen, first) << "in pieces of " << piece;
    }
    return first;
}

TEST(AllocationWatchTests, TheRelaysAnswerToTheAllocationIsReadHoweverTheStreamIsCut)
{
    const Step channelData = {false, {0x40, 0x00, 0x00, 0x05, 1, 2, 3, 4, 5, 0, 0, 0}};
    const std::pair<std::vector<Step>, const char*> cases[] = {
        {{Ask('a'), Refuse('a', 401, "Unauthorized"), AskWithCredentials('b'), Allocate('b')}, "allocated"},
        {{Ask('a'), Refuse('a', 401, "Unauthorized"), AskWithCredentials('b'), Refuse('b', 401, "Unauthorized")},
         "401 Unauthorized"},
        // A request sent again before its answer came is answered twice: neither 401 refuses anything.
        {{Ask('a'), Ask('a'), Refuse('a', 401, "Unauthorized"), Refuse('a', 401, "Unauthorized"),
          AskWithCredentials('b'), Allocate('b')},
         "allocated"},
        {{Ask('a'), Refuse('a', 401), AskWithCredentials('b'), Refuse('b', 438, "Stale Nonce"), AskWithCredentials('c'),
          Allocate('c')},
         "allocated"},
        {{Ask('a'), Refuse('a', 401), AskWithCredentials('b'), Refuse('b', 486, "Allocation Quota Reached")},
         "486 Allocation Quota Reached"},
        {{Ask('a'), Refuse('a', 403, "Forbidden")}, "403 Forbidden"},
        {{Ask('a'), Refuse('a', 401), AskWithCredentials('b'), Refuse('b', 508)}, "508"},
        {{Ask('a'), Refuse('a', 401, "Unauthorized")}, "none"},
        // A binding answer and channel data are not the allocation's; what follows the verdict is not read.
        {{Ask('a'),
          {false, Message(0x0101, 'x')},
          channelData,
          Refuse('a', 401),
          AskWithCredentials('b'),
          Allocate('b'),
          Refuse('b', 401)},
         "allocated"},
        // After the allocation, the first answer to a permission: a refusal is told, a fresh nonce asked for is not,
        // and once one permission is given nothing more is read.
        {{Ask('a'), Refuse('a', 401), AskWithCredentials('b'), Allocate('b'), Step{false, Message(0x0118, 'p', 438)},
          Step{false, Message(0x0118, 'q', 403, "Forbidden IP")}},
         "allocated, no permission: 403 Forbidden IP"},
        {{Ask('a'), Refuse('a', 401), AskWithCredentials('b'), Allocate('b'), Step{false, Message(0x0108, 'p')},
          Step{false, Message(0x0118, 'q', 403, "Forbidden IP")}},
         "allocated"},
        // Not TURN at all: nothing is made of it.
        {{Ask('a'), {false, {0xC0, 0, 0, 0}}, Refuse('a', 403, "Forbidden")}, "none"},
    };
    for (const auto& [exchange, verdict] : cases)
        EXPECT_EQ(VerdictOn(exchange), verdict);
}

} // namespace
} // namespace ViviruZI::Engine
