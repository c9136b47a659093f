#include "Application/Support/ConversationCall.h"

#include "AiConversation/AnamSession.h"
#include "Core/Support/LogCapture.h"
#include "Engine/Device/Device.h"
#include "Engine/Device/Simulated/SimulatedVoiceUnit.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace ViviruZI::Testing {
namespace {

using AiConversation::ConversationEnding;

constexpr int Rate = 48000;

/// A platform whose voice-processing unit cancels the echo: the unit captures the trainee, hears the persona's voice,
/// and the echo gate stands aside, so that what the trainee says while the persona talks goes out.
TEST(VoiceUnitCallTests, TheUnitCapturesTheTraineeAndHearsThePersonaAndTheGateStandsAside)
{
    LogCapture logs;
    auto speech = SpokenByEspeak("I am very sorry about the delay. I will send your order today.", 60);
    constexpr double speechAt = 12;
    std::vector<float> microphone(static_cast<size_t>((speechAt + 6) * Rate) + speech.size());
    // The trainee cuts in while the persona greets, too briefly to count as a turn.
    for (auto i = static_cast<size_t>(5 * Rate); i < static_cast<size_t>(5.25 * Rate); ++i)
        microphone[i] =
            0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 5000 * static_cast<double>(i) / Rate));
    std::copy(speech.begin(), speech.end(), microphone.begin() + static_cast<long>(speechAt * Rate));

    ConversationCall call(JsonValue(JsonObject{{"persona", JsonArray{"Hello, I am Alex from the warehouse. I have been "
                                                                     "waiting for my delivery for three weeks now.",
                                                                     "Thank you. Goodbye."}},
                                               {"traineeText", "Sorry, it goes out today."},
                                               {"waitForTraineeSeconds", 30}})
                              .Dump());
    auto unit = std::make_shared<Engine::SimulatedVoiceUnit>();
    Engine::Device::Current().VoiceProcessing() = unit;
    auto attempt = call.Start();
    auto& session = call.NewSession(attempt);
    int ended = 0;
    Subscriptions subscriptions;
    subscriptions += session.Ended.Subscribe([&] { ++ended; });
    subscriptions += session.Failed.Subscribe([&](std::string reason) { ADD_FAILURE() << reason; });
    session.SetVolume(1);
    session.Begin();

    // The unit records at the pace of the clock.
    const auto start = std::chrono::steady_clock::now();
    size_t recorded = 0;
    call.RunUntil(
        [&] {
            auto due = static_cast<size_t>(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * Rate);
            for (; recorded < due; ++recorded)
                unit->Waiting.push_back(recorded < microphone.size() ? microphone[recorded] : 0.0f);
            return session.HasFinished();
        },
        std::chrono::seconds(90));

    EXPECT_EQ(ended, 1);
    EXPECT_EQ(call.EndOnPlatform(attempt, session.Ending()), "PERSONA_ENDED");
    EXPECT_TRUE(
        logs.Contains("[Anam] the platform is cancelling the echo — the microphone gate is OFF, barge-in works"));
    EXPECT_TRUE(logs.Contains("[Anam] the avatar's voice plays through Apple's voice processing"));
    EXPECT_EQ(unit->Stops, 1);
    // The persona's voice reached the unit: over a second of it at the engine's rate.
    EXPECT_GT(unit->PlayedFrames, Rate);
    EXPECT_EQ(unit->PlayedRate, Rate);

    call.RunUntil([&] { return call.AvatarService("/admin/conversations")[0]["ended"].AsBool(); });
    auto recording = ReadWav(call.AvatarService("/admin/conversations")[0]["recording"].ToText());
    auto [likeness, lag] = BestCorrelation(recording, speech);
    EXPECT_GT(likeness, 0.5) << "at " << lag;
    // The tone went out although the persona was talking, whole and before the words. How far before them a busy
    // machine changes, since the recording holds what arrived rather than when it was said.
    int toneBlocks = 0;
    for (size_t at = 0; at + 960 <= recording.size(); at += 960) {
        if (ToneShare(std::span(recording).subspan(at, 960), 5000) < 0.5)
            continue;
        ++toneBlocks;
        EXPECT_LT(static_cast<long>(at), lag);
    }
    EXPECT_THAT(toneBlocks, testing::AllOf(testing::Ge(8), testing::Le(14)));
}

} // namespace
} // namespace ViviruZI::Testing
