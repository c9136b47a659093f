#include "Engine/Rtc/OversizedMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ViviruZI::Engine {
namespace {

/// What the watch makes of messages of these sizes, then of the channel's close: "+" where a message that was too
/// long began, and the bytes of each once it ended.
std::string Seen(const std::vector<std::size_t>& sizes)
{
    OversizedMessages watch;
    std::string seen;
    for (const auto size : sizes) {
        const auto one = watch.Received(size);
        seen += one.Began ? "+" : "";
        seen += one.EndedAfter ? std::to_string(*one.EndedAfter) + " " : "";
    }
    if (const auto closed = watch.Closed())
        seen += std::to_string(*closed) + " at the close";
    return seen;
}

TEST(OversizedMessagesTests, APieceLongerThanTheLimitBeginsAMessageThatEndsAtTheFirstThatFits)
{
    const std::pair<std::vector<std::size_t>, std::string> cases[] = {
        {{100, 65536, 0}, ""},
        {{100, 66000, 66000, 169200, 1200, 50}, "+301200 "},
        {{66000, 30, 66000, 40}, "+66000 +66000 "},
        {{80, 66000, 66000}, "+132000 at the close"},
    };
    for (const auto& [sizes, seen] : cases)
        EXPECT_EQ(Seen(sizes), seen);
}

} // namespace
} // namespace ViviruZI::Engine
