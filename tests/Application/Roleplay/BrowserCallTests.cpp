#include "Application/Support/ConversationCall.h"

#include "AiConversation/AnamSession.h"
#include "Core/Support/LogCapture.h"
#include "Engine/Audio/WavFile.h"
#include "Engine/Graphics/Gl/Texture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace ViviruZI::Testing {
namespace {

using AiConversation::AnamSession;
using AiConversation::ConversationEnding;

constexpr int Rate = 48000;
/// The tone of the far end's fake microphone, and the trainee's.
constexpr double PersonaHertz = 440;
constexpr double TraineeHertz = 700;

std::filesystem::path TraineeTone(const TempDirectory& files)
{
    std::vector<float> wav(static_cast<size_t>(60 * Rate));
    for (size_t i = 0; i < wav.size(); ++i)
        wav[i] =
            0.05f * static_cast<float>(std::sin(2 * std::numbers::pi * TraineeHertz * static_cast<double>(i) / Rate));
    auto file = files.Path() / "trainee.wav";
    Engine::WavFile::WriteMono(file, wav, Rate);
    return file;
}

/// The share of the speaker's output at a frequency, over its loudest second.
double LoudestToneShare(const std::vector<float>& stereo, double frequency)
{
    double best = 0;
    std::vector<float> mono(Rate / 10);
    for (size_t at = 0; at + mono.size() * 2 <= stereo.size(); at += mono.size() * 2) {
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.5f * (stereo[at + 2 * i] + stereo[at + 2 * i + 1]);
        best = std::max(best, ToneShare(mono, frequency));
    }
    return best;
}

/// The far end is a browser's own peer connection, which refuses what our own stack lets pass: it must accept the
/// offer, hear the trainee, be seen and heard, and learn of the hang-up at once.
TEST(BrowserCallTests, AWholeConversationWithABrowserAtTheFarEnd)
{
    LogCapture logs;
    TempDirectory files;
    ConversationCall call(
        R"({"farEnd": "browser", "persona": ["Hello there, how are you today?", "Thank you. Goodbye."],
                              "waitForTraineeSeconds": 4})",
        TraineeTone(files));
    auto attempt = call.Start();
    auto& session = call.NewSession(attempt);
    int pictures = 0;
    int ended = 0;
    Subscriptions subscriptions;
    subscriptions += session.VideoReady.Subscribe([&](std::shared_ptr<Engine::Texture>) { ++pictures; });
    subscriptions += session.Ended.Subscribe([&] { ++ended; });
    subscriptions += session.Failed.Subscribe([&](std::string reason) { ADD_FAILURE() << reason; });
    session.SetVolume(1);
    session.Begin();
    call.RunUntil([&] { return session.HasFinished(); }, std::chrono::seconds(90));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(session.Ending(), ConversationEnding::PersonaEnded);
    EXPECT_GT(pictures, 10);
    EXPECT_GT(LoudestToneShare(call.SpeakerOutput(), PersonaHertz), 0.5);

    call.RunFor(std::chrono::milliseconds(2500));
    auto conversation = call.AvatarService("/admin/conversations")[0];
    EXPECT_EQ(conversation["farEnd"].ToText(), "browser");
    EXPECT_FALSE(conversation["candidateBeforeOffer"].AsBool());
    EXPECT_GT(conversation["inboundAudio"]["packets"].AsInt(), 100) << conversation.Dump();
    // Sound stamped by when it was handed over rather than by its own length overlaps, and the browser drops it.
    EXPECT_LE(conversation["inboundAudio"]["discarded"].AsInt(), conversation["inboundAudio"]["packets"].AsInt() / 50)
        << conversation.Dump();
    EXPECT_NEAR(conversation["traineeTone"]["hertz"].AsDouble(), TraineeHertz, 15) << conversation.Dump();
    EXPECT_GT(conversation["traineeTone"]["decibels"].AsDouble(), -40) << conversation.Dump();
    // The far end learns of the hang-up from the channel and from DTLS, not from ICE consent failing much later.
    const auto hungUp = conversation["socketClosedAt"].AsInt64();
    ASSERT_TRUE(conversation["channelClosedAt"].IsInteger()) << conversation.Dump();
    EXPECT_LT(conversation["channelClosedAt"].AsInt64() - hungUp, 2000) << conversation.Dump();
    const auto& states = conversation["states"].AsArray();
    EXPECT_TRUE(std::ranges::any_of(states, [&](const JsonValue& state) {
        return state["state"].ToText() == "dtls closed" && state["at"].AsInt64() - hungUp < 2000;
    })) << conversation.Dump();
}

} // namespace
} // namespace ViviruZI::Testing
