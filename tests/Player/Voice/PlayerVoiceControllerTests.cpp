/*
 * Feeds scripted speech to PlayerVoiceController while a real player runs, and checks which answer
 * or command it picks and what the indicator shows. The scripted recognizer stands in for the
 * speech model, and the fixture ticks voice and indicator on each engine update, so spoken text
 * takes effect only as engine time advances. Recorded events tell whether an answer was given by
 * voice. The failure tests watch the gaze fallback handler, which is called with true when voice
 * cannot be used and with false when it works again.
 */
#include "Core/Support/LogCapture.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Player/Support/Authoring.h"
#include "Player/Support/TestRun.h"
#include "Player/Voice/PlayerVoiceController.h"
#include "Player/Voice/VoiceIndicatorVR.h"
#include "Voice/Support/ScriptedRecognizer.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Authoring;
using namespace Player;
using testing::ElementsAre;
using testing::HasSubstr;

// The scene on the right has no elements, so after that answer there is nothing left to say.
PlaybackScenario AQuestion()
{
    return AScenario({AScene("question", {AGroup({ATooltip("Which way?"), AButton("Go left", To("left")),
                                                  AButton("Go right", To("right"))})}),
                      AScene("left", {AGroup({AButton("Back", To("question"))})}), AScene("right")});
}

class PlayerVoiceControllerTest : public testing::Test {
protected:
    void Start(PlaybackScenario scenario = AQuestion(), bool loads = true)
    {
        // The run comes first because the controller is built on its timeline. The model counts as
        // loaded only after the controller exists, so the controller goes through its waiting
        // state.
        run.Start(std::move(scenario));
        // Keeps events that carry an answer id and notes whether they came by voice.
        recorded = run.State().OnEventRecorded.Subscribe([this](const EventInputData& event) {
            if (!event.AnswerId.empty())
                answers.push_back(event.AnswerId + (event.IsSelectedWithVoice ? " by voice" : ""));
        });
        indicator = std::make_unique<VoiceIndicatorVR>();
        voice = std::make_unique<PlayerVoiceController>(run.Timeline(), indicator.get(), "/models/english_small",
                                                        "Say it again", recognizer);
        ticking = Engine::Runtime::Current().OnUpdate.Subscribe([this] {
            voice->Tick(Engine::Time::DeltaTime());
            indicator->UpdateFollow(Engine::Time::DeltaTime());
        });
        if (loads)
            recognizer->Loaded.TrySetResult();
        voice->SetGazeFallbackHandler([this](bool on) { fallbacks.push_back(on); });
    }

    void AwaitListening()
    {
        run.Engine().RunUntil([this] { return voice->IsListening(); });
    }

    /// Says it, and lets the quiet period pass.
    void Say(const std::string& text)
    {
        // The wait of 800 ms is long enough to end an utterance, while the pauses of 400 ms in the
        // joining test are not.
        recognizer->Say(text);
        run.Engine().Advance(800ms);
    }

    TestRun run{Means::Controller};
    LogCapture log;
    TempDirectory folder;
    std::shared_ptr<ScriptedRecognizer> recognizer = std::make_shared<ScriptedRecognizer>();
    // The order of these members matters: they are destroyed from the last to the first. The
    // ticking ends before the controller goes, and the controller goes before the indicator to
    // which it holds a plain pointer.
    std::unique_ptr<VoiceIndicatorVR> indicator;
    std::unique_ptr<PlayerVoiceController> voice;
    std::vector<bool> fallbacks;
    std::vector<std::string> answers;
    Subscription recorded;
    Subscription ticking;
};

TEST(VoiceSimilarityTest, IsOneLessTheEditDistanceOverTheLongerText)
{
    using Player::PlayerVoiceController;
    EXPECT_EQ(PlayerVoiceController::Similarity("", "yes"), 0);
    EXPECT_EQ(PlayerVoiceController::Similarity("yes", "yes"), 1);
    // Four characters, a word and its space, taken from thirteen.
    EXPECT_NEAR(PlayerVoiceController::Similarity("open the door", "open door"), 1 - 4.0 / 13, 1e-9);
    EXPECT_EQ(PlayerVoiceController::Similarity("abc", "xy"), 0);
    // Three of five characters differ, so 1 - 3/5 leaves 0.4.
    EXPECT_NEAR(PlayerVoiceController::Similarity("abcde", "abxyz"), 0.4, 1e-9);
    // Counted in characters, whatever their length in bytes.
    EXPECT_NEAR(PlayerVoiceController::Similarity("caf\u00e9", "cafe"), 0.75, 1e-9);
    EXPECT_NEAR(PlayerVoiceController::Similarity("a\U0001F600", "ab"), 0.5, 1e-9);
}

TEST_F(PlayerVoiceControllerTest, ASpokenAnswerFiresItsElementAfterAPause)
{
    Start();
    AwaitListening();
    run.Engine().StepFrames(2);
    EXPECT_GT(recognizer->SamplesHeard, 0u);
    EXPECT_TRUE(indicator->IsListening());

    Say("go rig");
    // A match stops the listening and shows the chosen answer first. The element fires after a
    // delay, so the answers are still empty here.
    EXPECT_FALSE(voice->IsListening());
    EXPECT_TRUE(indicator->IsTooltipShown());
    EXPECT_FALSE(indicator->IsTooltipError());
    EXPECT_EQ(indicator->TooltipText(), "Go right");
    EXPECT_TRUE(answers.empty());

    run.Engine().Advance(1500ms);
    EXPECT_THAT(answers, ElementsAre("Go right by voice"));
    EXPECT_EQ(run.State().CurrentScene()->Id, "right");
    // The comparison ignores case: "go rig" lacks two of the eight characters of "go right", so
    // the score is 1 - 2/8.
    EXPECT_THAT(log.Text(), HasSubstr("[Voice] heard [go rig] best=0.75 -> 'Go right' (threshold 0.4)"));
}

TEST_F(PlayerVoiceControllerTest, SpeechWithinTheQuietPeriodIsJoinedAndAlternativesCount)
{
    Start();
    AwaitListening();
    recognizer->Say("go");
    run.Engine().Advance(400ms);
    // A murmur is not part of the heard text but starts the quiet period anew. Without it, the 800
    // ms between "go" and "lift" would split them into two utterances.
    recognizer->Murmur("le");
    run.Engine().Advance(400ms);
    recognizer->Say("lift", {"left"});
    run.Engine().Advance(800ms);
    // "go lift" differs from "go left" in one of seven characters, which gives 6/7 or 0.86. The
    // alternative stands on its own without the earlier "go" and scores lower, 4/7.
    EXPECT_THAT(log.Text(), HasSubstr("[Voice] heard [go lift | left] best=0.86 -> 'Go left'"));
}

TEST_F(PlayerVoiceControllerTest, FourMissesInARowBringGazeBackUntilTheNextMatch)
{
    Start();
    AwaitListening();
    for (int miss = 1; miss <= 5; ++miss) {
        Say("banana bread");
        EXPECT_TRUE(indicator->IsTooltipError());
        EXPECT_EQ(indicator->TooltipText(), "Say it again");
        // The fourth miss asks for gaze, and the fifth must not ask again.
        EXPECT_EQ(fallbacks.size(), miss < 4 ? 0u : 1u) << miss;
    }
    Say("go left");
    EXPECT_THAT(fallbacks, ElementsAre(true, false));
}

TEST_F(PlayerVoiceControllerTest, GazeComesBackWhenVoiceCannotWorkAtAll)
{
    // A model that fails: the request waits for the handler, which comes later.
    recognizer->Loaded.TrySetException(std::make_exception_ptr(std::runtime_error("no model")));
    run.Start(AQuestion());
    // Built by hand instead of through Start, as the load has to have failed beforehand. It also
    // shows that the controller works without an indicator.
    voice = std::make_unique<PlayerVoiceController>(run.Timeline(), nullptr, "/models/x", "", recognizer);
    run.Engine().StepFrames(2);
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("[Voice] player model load failed: no model")));
    voice->SetGazeFallbackHandler([this](bool on) { fallbacks.push_back(on); });
    EXPECT_THAT(fallbacks, ElementsAre(true));
}

TEST_F(PlayerVoiceControllerTest, GazeComesBackWithoutAMicrophone)
{
    Start();
    // A microphone whose recording holds no sound cannot be opened.
    Engine::Microphone::UseFile(folder.Write("broken.wav", "RIFF"));
    AwaitListening();
    Engine::Microphone::UseSilence();
    EXPECT_THAT(fallbacks, ElementsAre(true));
    EXPECT_FALSE(indicator->IsListening()) << "the indicator asks to speak where nothing hears";
    EXPECT_EQ(indicator->NoticeText(), "Voice control is off. Look at an answer to choose it.");
    EXPECT_THAT(log.Warnings(),
                ElementsAre("[ViviruZI][WARN] [Voice] MicrophoneSource: no microphone device available"));
}

TEST_F(PlayerVoiceControllerTest, GazeComesBackWhenRecognitionStops)
{
    Start();
    AwaitListening();
    EXPECT_EQ(indicator->NoticeText(), "");
    recognizer->Fail();
    EXPECT_FALSE(voice->IsListening());
    EXPECT_THAT(fallbacks, ElementsAre(true));
    EXPECT_TRUE(indicator->IsVoiceOff());
    run.Engine().Advance(1s);
    // The controller does not try again by itself after a failure, even when given a second.
    EXPECT_FALSE(voice->IsListening());
}

TEST_F(PlayerVoiceControllerTest, CommandsRunAtOnceAndOnlyTheyAreHeardWhileThePlayerIsPaused)
{
    Start();
    AwaitListening();
    // The commands below hold a reference to this local list, while the controller lives on in the
    // fixture. Clearing them at the end keeps them from outliving it.
    std::vector<std::string> ran;
    voice->SetContextCommands(
        "media", {{"Next", [&] { ran.push_back("next"); }}, {"Close panel", [&] { ran.push_back("close"); }}});
    run.Timeline().Pause();
    run.Engine().StepFrames(2);
    EXPECT_THAT(indicator->PillLabels(), ElementsAre("Next", "Close panel"));

    // "close" matches five of the eleven characters of "close panel", a score of about 0.45.
    // Unlike an answer, the command runs without a delay and the listening goes on.
    Say("close");
    EXPECT_THAT(ran, ElementsAre("close"));
    EXPECT_TRUE(voice->IsListening());
    EXPECT_TRUE(answers.empty());

    // An answer wins a tie with a command. A new set of things to say drops what was heard, so wait for the cooldown.
    run.Engine().Advance(1s);
    run.Timeline().Resume();
    voice->SetContextCommands("media", {{"Go left", [&] { ran.push_back("command"); }}});
    run.Engine().StepFrames(2);
    // Answer and command both score 1 here. The command list stays as it was, so the answer was
    // chosen.
    Say("go left");
    run.Engine().Advance(2s);
    EXPECT_THAT(ran, ElementsAre("close"));
    EXPECT_THAT(answers, ElementsAre("Go left by voice"));

    voice->ClearContextCommands("media");
    run.Engine().StepFrames(20);
    EXPECT_TRUE(indicator->PillLabels().empty());
}

TEST_F(PlayerVoiceControllerTest, WithNothingToSayTheMicrophoneIsOff)
{
    // A tooltip is nothing one can answer with, so the recognizer must not receive a single sample
    // even though its model is loaded.
    Start(AScenario({AScene("quiet", {AGroup({ATooltip("Look around")})})}));
    run.Engine().Advance(1s);
    EXPECT_FALSE(voice->IsListening());
    EXPECT_EQ(recognizer->SamplesHeard, 0u);
}

} // namespace
} // namespace ViviruZI::Testing
