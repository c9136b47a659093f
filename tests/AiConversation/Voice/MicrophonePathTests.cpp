/*
 * Steps the turn gate of a MicrophonePath through four simulated seconds and reads the outcome
 * from the log line that a reopening writes.
 */
#include "AiConversation/Voice/MicrophonePath.h"

#include "Core/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>

namespace ViviruZI::AiConversation {
namespace {

TEST(MicrophonePathTests, APersonaFragmentShutsTheTurnGateOnlyWhileTheEchoGateWorksAndItsReopeningIsLogged)
{
    struct Case {
        bool EchoGate;
        std::optional<Duration> WordsEnd;
        const char* Logged;
    };
    // No speaker meter: the avatar is never audible, so the room is quiet from the first tick on.
    const Case cases[] = {
        {true, std::nullopt,
         "mic reopened after 800 ms (NO end_of_speech, quiet for 800 ms, peak -1.000, by measurement)"},
        {true, 1200ms,
         "mic reopened after 600 ms (400 ms after the words, quiet for 600 ms, peak -1.000, by measurement)"},
        {false, std::nullopt, nullptr},
    };
    for (const auto& [echoGate, wordsEnd, logged] : cases) {
        SCOPED_TRACE(logged ? logged : "no gate");
        Testing::LogCapture logs;
        MicrophonePath path;
        path.SetEchoGate(echoGate);
        // The gate shuts at 1 s. Without an end of words it reopens after 800 ms of quiet, at 1.8
        // s. With the words ending at 1.2 s it reopens at 1.6 s, which the log gives as 600 ms
        // after closing and 400 ms after the words.
        path.CloseGate(1s);
        if (wordsEnd)
            path.EndOfWords(*wordsEnd);
        for (Duration now = 1s; now <= 5s; now += 10ms)
            path.TickGate(now);
        if (logged)
            EXPECT_TRUE(logs.Contains(logged)) << logs.Text();
        else
            EXPECT_FALSE(logs.Contains("mic reopened")) << logs.Text();
        EXPECT_EQ(path.EchoGateOn(), echoGate);
    }
}

} // namespace
} // namespace ViviruZI::AiConversation
