/*
 * Breaks the controller ray on purpose and follows the watchdog's repairs through the log. A fault
 * is either a line that stops following the ray or a ray that its manager no longer knows. The
 * tests then let simulated time pass and check when each recovery step is reported, and that short
 * or intended outages stay silent.
 */
#include "Core/Support/LogCapture.h"
#include "XR/Rays/InteractionManager.h"
#include "XR/Rays/RayLine.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

class WatchdogTest : public Test {
protected:
    void FreezeLine(bool frozen)
    {
        // A disabled line stays where it was while the walk moves the ray's origin, which opens
        // the gap of 0.60 m named in the report.
        rig.RayOf().GetNode().GetInChildren<RayLine>()->SetEnabled(!frozen);
        rig.Simulator().Walk({0.6f, 0, 0});
        rig.Step();
    }

    int clicks = 0;
    TestRig rig;
    LogCapture log;
    Ref<> button = AddCountingButton(rig.AddPanel(), {0, 0, 400, 400}, clicks);
};

TEST_F(WatchdogTest, ALastingFaultGetsThreeStepsAndThenSilence)
{
    rig.PointAt(button);
    rig.SetTrigger(true);
    FreezeLine(true);
    const char* steps[] = {("ray stopped: Camera Offset/Right Controller/Ray Interactor — its line is not updated "
                            "(starts 0.60 m from the ray origin) for 1.5s. selection=False"),
                           "ray still stopped after cancelling its interactions", "after re-enabling the interactor"};
    for (const char* step : steps) {
        // Each step comes 1.5 seconds after the one before: 1480 ms are still silent and the next
        // frame reports.
        rig.Advance(1480ms);
        EXPECT_THAT(log.Errors(), IsEmpty());
        rig.Step();
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(step)));
        EXPECT_FALSE(button->HasPointerCapture(Pointer::FirstRayId + 1));
        log.Clear();
    }
    // Three steps of 1.5 seconds and these 5 make the 9.5 seconds in the closing message.
    rig.Advance(5s);
    FreezeLine(false);
    EXPECT_THAT(log.Errors(), IsEmpty());
    EXPECT_TRUE(log.Contains("working again 9.5s after it stopped (recovery step 3)"));
}

TEST_F(WatchdogTest, ReEnablingBringsBackARayThatItsManagerLost)
{
    rig.RayOf().Manager()->Unregister(rig.RayOf());
    rig.Click(button);
    EXPECT_EQ(clicks, 0);
    // Long enough for two steps. Cancelling does not register the ray again; re-enabling it does.
    rig.Advance(3s);
    EXPECT_TRUE(log.Contains("it is not registered with the interaction manager"));
    EXPECT_TRUE(log.Contains("(recovery step 2)"));
    rig.Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WatchdogTest, BriefFaultsAndRaysThatAreMeantToBeOffAreNotReported)
{
    FreezeLine(true);
    // Just short of the 1.5 seconds after which a fault is reported.
    rig.Advance(1400ms);
    FreezeLine(false);
    rig.Advance(2s);
    FreezeLine(true);
    // Voice control switches the ray off on purpose, so the frozen line may last longer than the
    // limit unreported.
    rig.Rig().SetVoiceControl(true);
    rig.Advance(2s);
    EXPECT_FALSE(log.Contains("[XRWatchdog]"));
}

} // namespace
} // namespace ViviruZI::Testing
