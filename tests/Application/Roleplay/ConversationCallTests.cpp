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
constexpr const char* Greeting =
    "Hello, I am Alex from the warehouse. I have been waiting for my delivery for three weeks now, and nobody has "
    "called me back. What can you do for me today?";
constexpr const char* Answer = "Thank you, that helps a lot. I have to go now. Goodbye.";
constexpr const char* Heard = "I am sorry about the delay, I will send it today.";
constexpr const char* Spoken = "I am very sorry about the delay. I will send your order today.";

void AddTone(std::vector<float>& wav, double from, double to, double frequency)
{
    for (auto i = static_cast<size_t>(from * Rate); i < static_cast<size_t>(to * Rate); ++i)
        wav[i] += 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / Rate));
}

struct Transcript {
    std::vector<std::tuple<std::string, std::string, std::string>> Fragments;

    /// The last text of each turn, in the order the turns began.
    std::vector<std::pair<std::string, std::string>> Turns() const
    {
        std::vector<std::pair<std::string, std::string>> turns;
        for (const auto& [key, role, text] : Fragments) {
            auto known = std::ranges::find(turns, key, &std::pair<std::string, std::string>::first);
            if (known == turns.end())
                turns.emplace_back(key, text);
            else
                known->second = text;
        }
        return turns;
    }
};

/// The persona greets at length, hears the trainee, answers and hangs up. The microphone's file holds a tone while
/// the persona greets, which stands for the persona's own voice coming back from the loudspeaker, a blip of the same
/// tone once it has fallen silent (too short to count as a turn), and then the trainee's words.
TEST(ConversationCallTests, AWholeConversationOverWebRtcOnLoopback)
{
    LogCapture logs;
    // As quiet as a microphone at arm's length, so that the gain control has work to do.
    auto speech = SpokenByEspeak(Spoken, 15);
    // The microphone's file runs from the moment it opens, while the call is still being made: on a busy machine the
    // greeting, about 9.5 s long, may begin as late as 6 s into the file with the echo still within it and the blip
    // after it.
    constexpr double speechAt = 18.5;
    std::vector<float> wav(static_cast<size_t>((speechAt + 8) * Rate) + speech.size());
    AddTone(wav, 6, 8, 5000);
    AddTone(wav, 16.5, 16.7, 5000);
    std::copy(speech.begin(), speech.end(), wav.begin() + static_cast<long>(speechAt * Rate));
    TempDirectory files;
    auto microphone = files.Path() / "trainee.wav";
    Engine::WavFile::WriteMono(microphone, wav, Rate);

    ConversationCall call(
        JsonValue(
            JsonObject{{"persona", JsonArray{Greeting, Answer}}, {"traineeText", Heard}, {"waitForTraineeSeconds", 30}})
            .Dump(),
        microphone);
    // The platform and its avatar service speak HTTPS, so the call's signalling goes over verified WSS.
    ASSERT_TRUE(call.ApiBase().starts_with("https://")) << call.ApiBase();
    auto attempt = call.Start();
    auto& session = call.NewSession(attempt);
    Transcript transcript;
    std::vector<Engine::PixelSize> pictures;
    int ended = 0;
    Subscriptions subscriptions;
    subscriptions += session.SaidTurn.Subscribe([&](const AiConversation::SpokenTurn& turn) {
        transcript.Fragments.emplace_back(turn.Key, turn.Role, turn.Text);
    });
    subscriptions += session.VideoReady.Subscribe([&](std::shared_ptr<Engine::Texture> texture) {
        if (pictures.empty() || pictures.back() != texture->Size())
            pictures.push_back(texture->Size());
    });
    subscriptions += session.Ended.Subscribe([&] { ++ended; });
    subscriptions += session.Failed.Subscribe([&](std::string reason) { ADD_FAILURE() << reason; });
    session.SetVolume(1);
    session.Begin();
    call.RunUntil([&] { return session.HasFinished(); }, std::chrono::seconds(90));

    EXPECT_EQ(ended, 1);
    EXPECT_EQ(session.Ending(), ConversationEnding::PersonaEnded);
    EXPECT_EQ(call.EndOnPlatform(attempt, session.Ending()), "PERSONA_ENDED");

    using Turn = std::pair<std::string, std::string>;
    EXPECT_THAT(transcript.Turns(),
                testing::ElementsAre(Turn{"persona#1", Greeting}, Turn{"user#2", Heard}, Turn{"persona#3", Answer}));
    ASSERT_GE(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], Engine::PixelSize(320, 240));
    EXPECT_EQ(pictures.back(), Engine::PixelSize(400, 300));

    // The trainee's words reached the service as the same signal.
    call.RunUntil([&] { return call.AvatarService("/admin/conversations")[0]["ended"].AsBool(); });
    auto conversation = call.AvatarService("/admin/conversations")[0];
    EXPECT_GE(conversation["heartbeats"].AsInt(), 3);
    EXPECT_TRUE(conversation["offerNamedTheSession"].AsBool());
    auto recording = ReadWav(conversation["recording"].ToText());
    auto [likeness, lag] = BestCorrelation(recording, speech);
    EXPECT_GT(likeness, 0.5) << "at " << lag;

    // The tone played while the persona spoke was held back; the blip after it was sent. The blip came 1.8 s before
    // the words, and the echo 10.5 s before them: a busy machine moves both, but not the 8.5 s between them so far that
    // they meet. The echo stands in for the persona's voice only while the persona is heard: where its sound paused
    // mid-turn on a busy machine, the gate rightly opened, and said so, and what the file held then went out.
    int blip = 0;
    int echo = 0;
    for (size_t at = 0; at + 960 <= recording.size(); at += 960)
        if (ToneShare(std::span(recording).subspan(at, 960), 5000) > 0.5) {
            const double beforeWords = static_cast<double>(lag - static_cast<long>(at)) / Rate;
            EXPECT_GT(beforeWords, 0);
            ++(beforeWords < 5 ? blip : echo);
        }
    EXPECT_GE(blip, 5);
    if (!logs.Contains("NO end_of_speech"))
        EXPECT_EQ(echo, 0);

    // The persona's voice reached the speaker, piece by piece: on a busy machine the far end's sound comes in bursts,
    // and the player lets a little of a burst go to keep its delay bounded.
    auto heard = SpokenByEspeak(Answer);
    std::vector<float> speaker(call.SpeakerOutput().size() / 2);
    for (size_t i = 0; i < speaker.size(); ++i)
        speaker[i] = 0.5f * (call.SpeakerOutput()[2 * i] + call.SpeakerOutput()[2 * i + 1]);
    Engine::WavFile::WriteMono(files.Path() / "speaker.wav", speaker, Rate);
    EXPECT_GE(ShareOfPiecesCarried(speaker, heard), 0.5);

    // Neither the words nor the session's key went to the log above debug.
    for (auto level : {Log::Level::Info, Log::Level::Warning, Log::Level::Error, Log::Level::Diagnostic})
        for (const auto& line : logs.Lines(level)) {
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("delay")));
            EXPECT_THAT(line, testing::Not(testing::HasSubstr(conversation["sessionId"].ToText())));
            EXPECT_THAT(line, testing::Not(testing::HasSubstr(attempt.SessionToken)));
        }
}

} // namespace
} // namespace ViviruZI::Testing
