#include "Core/Files/FileDescriptor.h"
#include "Engine/Rtc/Ice/NameLookup.h"
#include "Engine/Support/StuckResolver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace ViviruZI::Engine {
namespace {

using Clock = std::chrono::steady_clock;
using Outcome = NameLookup::Outcome;

TEST(NameLookupTests, AnAddressIsTakenAsItIsAndANameAsTheResolverAnswers)
{
    const auto answers = [](const std::string& host, std::uint16_t port, int type) {
        if (host == "relay.example")
            return NameLookup::SystemResolver("127.0.0.7", port, type);
        return NameLookup::Result{Outcome::NotFound, {}, "Name or service not known"};
    };
    struct Case {
        const char* Host;
        Outcome What;
        const char* Address;
    };
    for (const auto& [host, what, address] :
         {Case{"192.0.2.7", Outcome::Found, "192.0.2.7"}, Case{"2001:db8::7", Outcome::Found, "2001:db8::7"},
          Case{"relay.example", Outcome::Found, "127.0.0.7"}, Case{"missing.example", Outcome::NotFound, ""}}) {
        NameLookup lookup(host, 3478, SOCK_DGRAM, answers);
        const auto found = lookup.Wait(Clock::now() + std::chrono::seconds(10));
        EXPECT_EQ(found.What, what) << host;
        EXPECT_EQ(found.Addresses.empty() ? "" : found.Addresses.front().Numeric(), address) << host;
    }
    const auto missing =
        NameLookup("missing.example", 3478, SOCK_DGRAM, answers).Wait(Clock::now() + std::chrono::seconds(10));
    EXPECT_EQ(DescribeLookupFailure(missing, std::chrono::milliseconds(1000)),
              "its name was not found (Name or service not known)");
}

TEST(NameLookupTests, AResolverThatNeverAnswersIsLeftAtTheLimitOrAtAStop)
{
    const Testing::StuckResolver stuck;
    {
        NameLookup lookup("stun.example", 3478, SOCK_DGRAM, stuck.Resolver());
        const auto found = lookup.Wait(Clock::now() + std::chrono::milliseconds(50));
        EXPECT_EQ(found.What, Outcome::TimedOut);
        EXPECT_EQ(DescribeLookupFailure(found, std::chrono::milliseconds(1000)),
                  "its name was not found within 1000 ms");

        int pipe[2];
        ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
        const FileDescriptor stopRead(pipe[0]), stopWrite(pipe[1]);
        ASSERT_EQ(write(stopWrite.Get(), "x", 1), 1);
        EXPECT_EQ(lookup.Wait(Clock::time_point::max(), stopRead.Get()).What, Outcome::Stopped);
    }
    // Dropped, without waiting for the resolver, which is still looking.
    EXPECT_EQ(stuck.Answered(), 0);
}

} // namespace
} // namespace ViviruZI::Engine
