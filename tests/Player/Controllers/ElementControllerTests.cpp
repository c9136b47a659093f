/*
 * Moves an element timeline by hand and checks what fires, when, and how often. The fixture turns
 * activations and sound events into short notes in one shared list, so a test can compare their
 * order as well as their number. Play adds groups and starts the timeline, Run and Tick move its
 * time, and Click activates an element as a user would. No clock or event loop is involved, so
 * time passes only through those ticks.
 */
#include "Player/Controllers/ElementController.h"

#include "Player/Support/Authoring.h"

namespace ViviruZI::Testing {
namespace {

using namespace Authoring;
using testing::ElementsAre;
using testing::IsEmpty;

class ElementControllerTest : public testing::Test {
protected:
    ElementControllerTest()
    {
        // ActivatingByVoice holds only during the activation, so it has to be read inside the
        // handler.
        watching += timeline.OnElementActivated.Subscribe(
            [this](auto& element) { notes.push_back(element.Id + (timeline.ActivatingByVoice() ? " by voice" : "")); });
        watching +=
            timeline.OnAudioAutoplay.Subscribe([this](auto& element) { notes.push_back("play " + element.Id); });
        watching +=
            timeline.OnAudioToggle.Subscribe([this](auto& element) { notes.push_back("toggle " + element.Id); });
    }

    void Play(std::initializer_list<PlaybackGroup> added)
    {
        for (const auto& group : added)
            timeline.AddGroup(std::make_shared<const PlaybackGroup>(group), nullptr);
        timeline.Play();
    }

    /// In eighths of a second, which add up exactly.
    void Run(float seconds)
    {
        for (; seconds > 0; seconds -= 0.125f)
            timeline.Tick(0.125f);
    }

    // The id has to belong to a group that was added, because the lookup is dereferenced
    // unchecked.
    const Player::ElementState& StateOf(const std::string& id) { return *timeline.FindElementState(id); }
    void Click(const std::string& id) { timeline.ActivateElement(*StateOf(id).Data); }
    // Only the first group is looked at, so tests that use this play a single group.
    float Fade() { return timeline.Groups().front()->State.FadeProgress; }

    Player::ElementController timeline;
    std::vector<std::string> notes;
    Subscriptions watching;
};

TEST_F(ElementControllerTest, AnElementFiresOnceAndOnlyWhenItsGroupHasFadedIn)
{
    Play({AGroup({AButton("go")}, {}, 2)});
    timeline.Tick(1.9f);
    EXPECT_FALSE(StateOf("go").IsActive);
    // The time is now 2.15 s in a group that starts at 2 s. Half faded after 0.15 s fits a fade-in
    // of 0.3 s, so the click comes too early and is dropped.
    timeline.Tick(0.25f);
    EXPECT_NEAR(Fade(), 0.5f, 1e-4f);
    Click("go");
    EXPECT_THAT(notes, IsEmpty());

    // At 2.35 s the fade-in is over. The first click fires and the second is spent; only the reset
    // lets the element fire again, this time by voice.
    timeline.Tick(0.2f);
    Click("go");
    Click("go");
    timeline.ResetElementActivation("go");
    timeline.ActivateElementByVoice(*StateOf("go").Data);
    EXPECT_THAT(notes, ElementsAre("go", "go by voice"));
    EXPECT_FALSE(timeline.ActivatingByVoice());
}

TEST_F(ElementControllerTest, AHotspotThatWaitsForItsHintCanAlreadyBeClicked)
{
    timeline.SetSceneHints(true, 5);
    Play({AGroup({ATooltip("caption"), AHotspot("spot")})});
    // This stops one tick short of the hint delay of 5 s, and the last tick below reaches it.
    Run(4.875f);
    EXPECT_TRUE(StateOf("caption").IsVisible);
    EXPECT_FALSE(StateOf("spot").IsVisible);
    EXPECT_TRUE(StateOf("spot").IsInteractable);
    Run(0.125f);
    EXPECT_TRUE(StateOf("spot").IsVisible);
}

TEST_F(ElementControllerTest, ATimerCountsFromItsFadeInAndStandsStillWhilePaused)
{
    auto silent = ATimer("silent", 1);
    // A timer whose label is hidden still fires but reports no ticks, which is why `remaining`
    // keeps its -1 after two seconds.
    silent.Label->Show = false;
    float remaining = -1;
    watching += timeline.OnTimerTick.Subscribe([&](auto&, float left, float) { remaining = left; });
    watching += timeline.OnTimerHidden.Subscribe([this] { notes.push_back("bar hidden"); });
    Play({AGroup({silent}), AGroup({ATimer("shown", 10)}, {}, 3)});

    Run(2);
    EXPECT_EQ(remaining, -1);
    // The time is now 7 s, 4 s after the second group began, so 6 of the 10 s are left. The 20 s
    // run while paused must not change that.
    Run(5);
    timeline.Pause();
    Run(20);
    EXPECT_NEAR(remaining, 6, 0.2);
    timeline.Resume();
    // This reaches 12.5 s, just before the timer is due at 13 s; the next 3 s carry it past that.
    Run(5.5f);
    EXPECT_THAT(notes, ElementsAre("silent"));
    Run(3);
    EXPECT_THAT(notes, ElementsAre("silent", "bar hidden", "shown"));
    EXPECT_EQ(remaining, 0);
}

TEST_F(ElementControllerTest, ATransitionWaitsForTheVideoAndTheLatchSpendsWhatComesDue)
{
    Play({AGroup({ATransition("early")}), AGroup({ATransition("late")}, {}, 2), AGroup({AButton("go")})});
    Run(1);
    EXPECT_THAT(notes, IsEmpty());
    timeline.NotifyVideoEnded();
    Run(0.5f);
    // "early" fired once the video had ended. From here the click on "go" and the transition of
    // the group at 2 s are both swallowed.
    timeline.LockActivations();
    Click("go");
    Run(2);
    EXPECT_THAT(notes, ElementsAre("early"));

    // Clearing lifts the lock, as the click on "again" shows, and forgets that the video ended, so
    // "next" stays silent.
    timeline.Clear();
    Play({AGroup({ATransition("next")}), AGroup({AButton("again")})});
    Run(1);
    Click("again");
    EXPECT_THAT(notes, ElementsAre("early", "again"));
}

TEST_F(ElementControllerTest, SoundsPlayOnceOrToggleButNeverCountAsAnswers)
{
    Play({AGroup({ASound("hum", AudioInteraction::Autoplay)}), AGroup({ASound("speech", AudioInteraction::Icon)})});
    Run(1);
    Click("speech");
    Click("speech");
    // An activation would have left a bare id in the notes, so the prefixes show that sounds use
    // their own events.
    EXPECT_THAT(notes, ElementsAre("play hum", "toggle speech", "toggle speech"));
}

TEST_F(ElementControllerTest, AMediaPanelOpensItselfOnceForEachLoad)
{
    auto group = AMediaPanel("info");
    group.OpenOnFadeIn = true;
    Play({group});
    // 0.25 s is still within the fade-in and 0.375 s is past it. The reset that follows must not
    // open the panel a second time.
    Run(0.25f);
    EXPECT_THAT(notes, IsEmpty());
    Run(0.125f);
    timeline.ResetElementActivation("info");
    Run(1);
    EXPECT_THAT(notes, ElementsAre("info"));
}

TEST_F(ElementControllerTest, ATickEndsWhenAHandlerPausesOrReplacesTheScene)
{
    watching += timeline.OnElementActivated.Subscribe([this](const PlaybackElement& element) {
        if (element.Id == "pause")
            return timeline.Pause();
        timeline.Clear();
        // The new scene has more groups than the old one, so a tick that carried on over the
        // replaced list would show up here.
        Play({AGroup({AButton("new")}), AGroup({AButton("newer")}), AGroup({ATimer("newest", 0)})});
    });
    Play({AGroup({ATimer("pause", 0)}), AGroup({ATimer("leave", 0), ATimer("never", 0)})});

    // "pause" stops the timeline within its tick, so "leave" in the next group is not reached
    // until the timeline resumes.
    Run(1);
    EXPECT_THAT(notes, ElementsAre("pause"));
    timeline.Resume();
    timeline.Tick(0.125f);
    EXPECT_THAT(notes, ElementsAre("pause", "leave"));
    // The new scene has not advanced, so the tick ended with the replacement and did not go on
    // into it.
    EXPECT_EQ(timeline.SceneTime(), 0);
}

TEST_F(ElementControllerTest, ScrubbingShowsAnyMomentAndFiresNothing)
{
    Play({AGroup({ATimer("timer", 0)}, {}, 2)});
    timeline.SetTime(10);
    timeline.UpdateAllVisuals();
    EXPECT_EQ(Fade(), 1);
    timeline.SetTime(1);
    timeline.UpdateAllVisuals();
    EXPECT_EQ(Fade(), 0);
    // The time goes from 1 s to 1.5 s, short of the group's start at 2 s. The earlier jump past
    // that start must not have left a timer to fire.
    Run(0.5f);
    EXPECT_THAT(notes, IsEmpty());
}

} // namespace
} // namespace ViviruZI::Testing
