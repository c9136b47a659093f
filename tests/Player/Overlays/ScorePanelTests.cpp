/*
 * Checks the score card on a flat screen and in the headset: its stars and messages, late results,
 * the question that can cover it, and its place in the room. Most tests start from ThreeStars,
 * change the fields they care about and build a card from the result. Star pulses, sounds and
 * button events share one notes list, so their order can be checked as well as their number.
 */
#include "Player/Overlays/OverlayFixture.h"
#include "Player/Overlays/Score/ScorePanel2D.h"
#include "Player/Overlays/Score/ScorePanelVR.h"

namespace ViviruZI::Player {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// A complete result whose highscore equals its stars, so any rise of the highscore in a test comes
// from that test.
ScorePanelData ThreeStars()
{
    return {.Stars = 3,
            .Description = "Well done",
            .Highscore = 3,
            .Completed = true,
            .ButtonPlayAgain = "Play again",
            .ButtonClose = "Close",
            .MessageStopPlaying = "Stopped",
            .MessageCompleted = "The end"};
}

using ScorePanelTest = OverlayFixture;

TEST_F(ScorePanelTest, EarnedStarsAppearOneByOne)
{
    auto data = ThreeStars();
    data.OnStarPulse = Note("pulse");
    ScorePanel2D card(data);
    // The waits add up: no pulse by 420 ms, the first by 440, still one at 640, the second by 660
    // and all three after the long wait.
    for (const auto [wait, pulses] : {std::pair(420ms, 0), {20ms, 1}, {200ms, 1}, {20ms, 2}, {2s, 3}}) {
        engine.Advance(wait);
        EXPECT_THAT(notes, SizeIs(pulses));
    }

    const auto earned = All(".score-panel__left .score-panel__star--filled");
    ASSERT_THAT(earned, SizeIs(3));
    EXPECT_EQ(earned.back()->Resolved().Scale.x, 1);
    EXPECT_EQ(TextOf(".score-panel__left-description"), "Well done");
    EXPECT_THAT(log.Warnings(), IsEmpty());
}

TEST_F(ScorePanelTest, WithoutAScoreOrAnEndingThereIsAMessage)
{
    // A score of -1 stands for none. The last case has two stars, yet an unfinished run still
    // shows its message in their place.
    for (const auto [stars, completed, message] :
         {std::tuple(-1, true, "The end"), {-1, false, "Stopped"}, {2, false, "Stopped"}}) {
        auto data = ThreeStars();
        data.Stars = stars;
        data.Completed = completed;
        data.Highscore = 0;
        const ScorePanel2D card(data);
        EXPECT_EQ(TextOf(".score-panel__left-centered"), message);
        EXPECT_THAT(All(".score-panel__star--empty"), IsEmpty());
    }
}

TEST_F(ScorePanelTest, WithNothingToSayTheScenarioAndTheButtonsAreTheWholeCard)
{
    auto data = ThreeStars();
    data.Stars = -1;
    // A message of blanks alone counts as nothing to say, so the left half goes and the right one
    // takes the whole width.
    data.MessageCompleted = " ";
    ScorePanel2D card(data);
    engine.Advance(100ms);
    const auto width = [](const char* part) { return All(part).front()->Width(); };
    EXPECT_FALSE(All(".score-panel__left").front()->IsDisplayed());
    EXPECT_EQ(width(".score-panel__right"), width(".score-panel__card"));

    card.SetResult(2, "Better", "");
    engine.Advance(100ms);
    EXPECT_TRUE(All(".score-panel__left").front()->IsDisplayed());
    EXPECT_LT(width(".score-panel__right"), width(".score-panel__card") / 2);
}

TEST_F(ScorePanelTest, ALateResultReplacesTheOldOneAndCanOnlyRaiseTheHighscore)
{
    auto data = ThreeStars();
    data.OnStarPulse = Note("pulse");
    ScorePanel2D card(data);
    const auto highscore = [] { return All(".score-panel__star-small.score-panel__star--filled").size(); };

    // Arrives before the first star has pulsed, and the 2 s that follow show that the old result's
    // pulses were dropped. The highscore keeps its 3 stars.
    card.SetResult(-1, "", "Could not assess");
    engine.Advance(2s);
    EXPECT_EQ(TextOf(".score-panel__left-centered"), "Could not assess");
    EXPECT_EQ(highscore(), 3u);
    EXPECT_THAT(notes, IsEmpty());

    // Four stars beat the old highscore of 3, so both the highscore and the number of pulses
    // become 4.
    card.SetResult(4, "Better", "");
    engine.Advance(2s);
    EXPECT_EQ(highscore(), 4u);
    EXPECT_THAT(notes, SizeIs(4));
}

TEST_F(ScorePanelTest, ANoticeAboutTheResultComesAndGoes)
{
    auto data = ThreeStars();
    data.Notice = "Not saved yet";
    ScorePanel2D card(data);
    EXPECT_EQ(TextOf(".score-panel__notice"), "Not saved yet");
    EXPECT_TRUE(IsShown(".score-panel__notice"));

    // No frame runs in this test, so the notice has to come and go at once.
    card.SetNotice("");
    EXPECT_FALSE(IsShown(".score-panel__notice"));
}

TEST_F(ScorePanelTest, AQuestionCoversTheButtonsUntilItIsAnswered)
{
    ScorePanel2D card(ThreeStars());
    Watch(card.OnPlayAgain, "again");
    Watch(card.OnClose, "close");
    const ScoreConfirmOverlay::Data question{"Sure?", " ", "Yes", "No", Note("confirmed"), [&] { card.HideConfirm(); }};
    card.ShowConfirm(question);
    // Asking again replaces the question or leaves it as it is, but never stacks a second one. Its
    // blank body gets no element.
    card.ShowConfirm(question);
    EXPECT_THAT(All(".score-panel__confirm"), SizeIs(1));
    EXPECT_THAT(All(".score-panel__confirm-body"), IsEmpty());

    Click("#score-close");
    // The selector is scoped to the question so that it cannot match a primary button on the card.
    // Confirming does not take the question away; the quiet button does, through HideConfirm.
    Click(".score-panel__confirm .score-panel__button--primary");
    Click(".score-panel__confirm-btn--quiet");
    Click("#score-play-again");
    Click("#score-close");
    EXPECT_THAT(notes, ElementsAre("confirmed", "again", "close"));
}

TEST_F(ScorePanelTest, SlowFramesDoNotSwallowTheFadeAndTheCardMayGoDuringIt)
{
    auto card = std::make_unique<ScorePanel2D>(ThreeStars());
    const auto top = The(".score-panel")->Parent();
    engine.Step(500ms);
    card->SetOpacity(0);
    // The fade lasts 0.2 s and the next frame 0.5 s, yet the opacity must be only half way. For an
    // even fade, that frame counts as 0.1 s.
    const auto fade = card->FadeInAsync(0.2f);
    engine.Step(500ms);
    EXPECT_NEAR(top->Resolved().Opacity, 0.5f, 0.01f);

    card.reset();
    // The fade is still running when its card is destroyed, and waiting for it must end without an
    // exception.
    EXPECT_NO_THROW(engine.Await(fade, 1s));
}

class ScorePanelVRTest : public HeadsetOverlayFixture {
protected:
    struct Sounds : IAudioFeedbackService {
        explicit Sounds(std::vector<std::string>& notes) : Notes(notes) {}
        void PlayHover() override { Notes.push_back("hover sound"); }
        void PlayClick() override { Notes.push_back("click sound"); }

        // Refers to the fixture's own list, so sounds and button events are recorded in the order
        // they happen.
        std::vector<std::string>& Notes;
    };

    // The step lets the card take its place before the distance is measured.
    Engine::Vec3 FromHead()
    {
        engine.Step();
        return PlaceOf(".score-panel__card") - Head();
    }
};

TEST_F(ScorePanelVRTest, StandsAtEyeHeightWhereTheUserFacedUntilTheViewIsRecentred)
{
    TurnHead(90, -30);
    ScorePanelVR card(ThreeStars(), nullptr, nullptr);
    // The card was placed at yaw 90 and stays there, level and 1.1 away, although the user now
    // faces the other way.
    TurnHead(-90, 0);
    EXPECT_THAT(FromHead(), IsNear({1.1f, 0, 0}, 0.01f));
    card.OnViewRecentred();
    EXPECT_THAT(FromHead(), IsNear({-1.1f, 0, 0}, 0.01f));

    // Looking almost straight down gives no usable heading, so the card goes to the front of the
    // room, along z, and not to yaw 45.
    TurnHead(45, -89);
    card.OnViewRecentred();
    EXPECT_THAT(FromHead(), IsNear({0, 0, 1.1f}, 0.01f));
}

TEST_F(ScorePanelVRTest, ButtonsSoundAndStarsOvershoot)
{
    ScorePanelVR card(ThreeStars(), nullptr, std::make_shared<Sounds>(notes));
    Watch(card.OnClose, "close");
    const auto star = The(".score-panel__left .score-panel__star--filled");
    // The first star starts soon after 420 ms, so 620 ms catches it near its peak of 1.2, and 200
    // ms later it rests at 1.
    engine.Advance(620ms);
    EXPECT_NEAR(star->Resolved().Scale.x, 1.2f, 0.05f);
    engine.Advance(200ms);
    EXPECT_FLOAT_EQ(star->Resolved().Scale.x, 1);

    Click("#score-close");
    EXPECT_THAT(notes, ElementsAre("hover sound", "click sound", "close"));
}

// The question dims the card alone, whether the card shows a result or only the scenario and its buttons.
TEST_F(ScorePanelVRTest, AQuestionCoversTheCardExactly)
{
    for (const int stars : {3, -1}) {
        auto data = ThreeStars();
        data.Stars = stars;
        data.MessageCompleted = "";
        ScorePanelVR card(data, nullptr, nullptr);
        card.ShowConfirm({"Sure?", "", "Yes", "No"});
        engine.Step();
        engine.Step();
        const auto covered = The(".score-panel__card")->PanelBounds(),
                   cover = The(".score-panel__confirm")->PanelBounds();
        EXPECT_EQ(cover, covered) << stars << " stars";
    }
}

TEST_F(ScorePanelVRTest, InPassthroughTheRoomDarkensAroundTheCard)
{
    // Against white the darkening can be measured: 26 of 255 near the card is about a tenth of the
    // light, while the corner keeps all of it.
    Engine::Camera::Main()->SetBackgroundColor(Engine::Colors::White);
    auto data = ThreeStars();
    data.Passthrough = true;
    const ScorePanelVR card(data, nullptr, nullptr);
    engine.Step();
    EXPECT_THAT(engine.PixelAt(160, 52), IsColor(26, 26, 26, 3));
    EXPECT_THAT(engine.PixelAt(2, 2), White);
}

TEST_F(ScorePanelVRTest, CurrentIsTheNewestCardThatIsStillThere)
{
    auto first = std::make_unique<ScorePanelVR>(ThreeStars(), nullptr, nullptr);
    auto second = std::make_unique<ScorePanelVR>(ThreeStars(), nullptr, nullptr);
    // The disposed card object still exists, but it no longer counts: once the second is gone,
    // Current falls to null and not back to it.
    first->Dispose();
    EXPECT_EQ(ScorePanelVR::Current(), second.get());
    second.reset();
    EXPECT_EQ(ScorePanelVR::Current(), nullptr);
}

} // namespace
} // namespace ViviruZI::Player
