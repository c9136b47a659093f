/*
 * Checks the order of component callbacks, the lifetime of nodes, transforms, game time and the
 * frame loop. Most tests add Witness components, which write each callback into the fixture's
 * list, then step a TestRuntime by hand and compare the list, emptying it with TakeCalls between
 * stages. The frame loop test builds its own MainLoop and Runtime instead.
 */
#include "Core/Async/MainLoop.h"
#include "Core/Async/Waits.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Support/TestRuntime.h"

#include <thread>

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down its callbacks as "node callback", and does what it is told to in them.
class Witness : public Component {
public:
    explicit Witness(std::vector<std::string>& calls) : _calls(calls) {}

    Task<> WaitAndReport()
    {
        // The token ties the wait to this component: when it is destroyed first, the task ends as
        // canceled and "waited" is not written.
        co_await Delay(1s, DestroyToken());
        Note("waited");
    }

    std::map<std::string, std::function<void()>> Actions;

private:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }

    void Note(const std::string& callback)
    {
        // The entry is written before the action runs, so an action that calls TakeCalls removes
        // its own callback from the list too.
        _calls.push_back(GetNode().Name() + " " + callback);
        if (const auto action = Actions.find(callback); action != Actions.end())
            action->second();
    }

    std::vector<std::string>& _calls;
};

class SceneTest : public testing::Test {
protected:
    Witness& Add(const std::string& name, Node* parent = nullptr)
    {
        return Node::Create(name, parent).Add<Witness>(calls);
    }
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    // Declared before the engine and so destroyed after it: callbacks that run while the engine is
    // taken down still have a list to write to.
    std::vector<std::string> calls;
    TestRuntime engine;
};

TEST_F(SceneTest, CallbacksRunPhaseByPhaseAndFollowTheActiveFlags)
{
    Node& a = Add("a").GetNode();
    Witness& b = Add("b", &a);
    engine.Step();
    // Awake and enable run inside Add, one component after the other. Start, update and late
    // belong to the step, and each phase passes over all components before the next begins.
    EXPECT_THAT(TakeCalls(), ElementsAre("a awake", "a enable", "b awake", "b enable", "a start", "b start", "a update",
                                         "b update", "a late", "b late"));

    a.SetActive(false);
    engine.Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("a disable", "b disable"));
    // b went down with its parent, but its own flag is untouched, which lets it come back when the
    // parent does.
    EXPECT_TRUE(b.GetNode().IsActiveSelf());
    EXPECT_THAT(Scene::Current().FindAll<Witness>(), IsEmpty());
    EXPECT_EQ(Scene::Current().FindAll<Witness>(Search::IncludeInactive).size(), 2u);

    // b is already inactive through its parent, so disabling it raises no second "disable". When a
    // returns, b stays silent, and a is enabled again without a second "start".
    b.SetEnabled(false);
    a.SetActive(true);
    engine.Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("a enable", "a update", "a late"));
}

TEST_F(SceneTest, AComponentMayDestroyItsOwnTreeInMidFrame)
{
    Node& root = Scene::Current().LoadAdditive("Player");
    Witness& a = Add("a", &root);
    // A handle does not keep its target alive and turns false once the target is destroyed, which
    // the end of the test relies on.
    const Handle<Witness> b = Add("b", &a.GetNode());
    const Handle<Node> bystander = Add("c").GetNode();
    const Task<> waiting = b->WaitAndReport();
    engine.Step();
    TakeCalls();

    // Unloading during a's update disables the tree at once, so b gets no update in that frame,
    // while c runs on to its late update. The destroy callbacks wait until after that phase.
    a.Actions["update"] = [&] { Scene::Current().Unload("Player"); };
    a.Actions["destroy"] = [&] {
        // While a is being destroyed its child must still be reachable. The bystander destroyed
        // here is disabled at once, but its own destroy callback comes after b's.
        EXPECT_EQ(a.GetNode().Find("b"), &b->GetNode());
        bystander->Destroy();
    };
    engine.Advance(2s);
    EXPECT_THAT(TakeCalls(), ElementsAre("a update", "a disable", "b disable", "c update", "c late", "a destroy",
                                         "c disable", "b destroy", "c destroy"));
    EXPECT_FALSE(b || bystander || Scene::Current().IsLoaded("Player") || Scene::Current().Find("Player"));
    EXPECT_TRUE(waiting.IsCanceled());
}

TEST_F(SceneTest, WhatIsBuiltOnADestroyedNodeGoesWithIt)
{
    // The shared pointer keeps the component's memory, and through it access to the node, after
    // the node has been destroyed.
    const auto survivor = Add("gone").shared_from_this();
    survivor->GetNode().Destroy();
    engine.Step();

    const Handle<Witness> late = Add("late", &survivor->GetNode());
    EXPECT_FALSE(late->IsActiveAndEnabled());
    engine.Step();
    EXPECT_FALSE(late);
}

TEST_F(SceneTest, AnErrorInOneComponentIsLoggedAndSparesTheOthers)
{
    const LogCapture log;
    Add("a").Actions["update"] = [] { throw std::runtime_error("broken"); };
    Add("b");
    engine.Step();
    // The update that throws costs a only that callback: its late update still runs in the same
    // frame.
    EXPECT_THAT(TakeCalls(), testing::IsSupersetOf({"b update", "a late"}));
    EXPECT_THAT(log.Errors(), ElementsAre(testing::HasSubstr("'a': broken")));
}

TEST_F(SceneTest, TransformsComposeInALeftHandedWorld)
{
    Node& parent = Node::Create("parent");
    Node& child = parent.CreateChild("child");
    child.SetLocalPosition({0, 0, 1});
    EXPECT_THAT(child.Position(), IsNear({0, 0, 1}));

    parent.SetLocalPose({{10, 0, 0}, Euler(0, 90)});
    parent.SetLocalScale(2);
    // The child's offset of 1 along Z is scaled to 2 and turned by the yaw of 90 degrees onto X,
    // so 10 + 2 = 12.
    EXPECT_THAT(child.Position(), IsNear({12, 0, 0}));
    child.SetRotation(Euler(30, 0));
    // The rotation set is the one in the world, whatever the parent's yaw. A positive pitch looks
    // down: -sin 30 = -0.5 and cos 30 = 0.866.
    EXPECT_THAT(child.Forward(), IsNear({0, -0.5f, 0.866f}));

    const Vec3 corner = child.TransformPoint({1, 2, 3});
    // With true the child keeps its place in the world, so the corner computed under the old
    // parent must map back to the same local point.
    child.SetParent(nullptr, true);
    EXPECT_THAT(child.InverseTransformPoint(corner), IsNear({1, 2, 3}));
    parent.SetParent(&child);
    EXPECT_EQ(Scene::Current().Find("child/parent"), &parent);
    // parent now hangs below child, so this would close a cycle.
    EXPECT_THROW(child.SetParent(&parent), std::invalid_argument);
}

TEST(Rotations, AnglesSurviveTheRoundTrip)
{
    // At a pitch of 90 or -90 degrees yaw and roll turn about the same axis, so many triples give
    // one rotation. The round trip is expected to return the one with a roll of 0.
    for (const Vec3 angles : {Vec3(20, -130, 45), Vec3(-89, 170, 0), Vec3(90, 60, 0), Vec3(-90, -60, 0)})
        EXPECT_THAT(EulerAngles(Euler(angles.x, angles.y, angles.z)), IsNear(angles, 0.02f));
    EXPECT_NEAR(DegreesBetween(LookRotation({1, -1, 0}), Euler(45, 90)), 0, 0.01);
    // Straight down leaves no horizontal direction to take a yaw from; a yaw of 0 is expected.
    EXPECT_NEAR(DegreesBetween(LookRotation(-Axis::Up), Euler(90, 0)), 0, 0.01);
}

TEST_F(SceneTest, GameTimeIsCappedAndStandsStillDuringAPause)
{
    engine.Step(2s);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2);
    // A frame of 2 seconds moves game time by a third of a second at most, while unscaled time
    // takes it in full.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3);

    Add("a");
    TakeCalls();
    engine.Runtime().SetPaused(true);
    const Task<> timer = Delay(1s);
    const Task<> frame = NextFrame();
    // Ten paused steps of a second complete the delay, but do not count as a next frame for the
    // other task.
    engine.Advance(10s, 1s);
    EXPECT_TRUE(timer.IsCompleted());
    EXPECT_FALSE(frame.IsCompleted());

    engine.Runtime().SetPaused(false);
    engine.Step(100ms);
    EXPECT_THAT(TakeCalls(), ElementsAre("a pause", "a resume", "a start", "a update", "a late"));
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
    // 2 s for the first step, 10 s paused and 0.1 s after it: unscaled time runs on through the
    // pause.
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 12.1f);
}

/// On the real clock, as the loop waits in real time between frames.
TEST(FrameLoop, FramesKeepToOneGridOfTicksAndOneThatRunsLateLeavesTheNextTickOut)
{
    const TempDirectory folder;
    MainLoop loop;
    Runtime runtime(loop, {.Headless = true, .DataRoot = folder / "data", .InternalRoot = folder / "internal"});
    std::vector<TimePoint> ticks;
    const auto noting = runtime.OnFrameStart.Subscribe([&] {
        ticks.push_back(Time::AnimationTime());
        if (ticks.size() == 3)
            std::this_thread::sleep_for(30ms);
        if (ticks.size() == 6)
            runtime.Quit();
    });
    runtime.Run();

    const Duration period = runtime.FramePeriod();
    ASSERT_EQ(ticks.size(), 6);
    for (std::size_t frame = 1; frame < ticks.size(); ++frame) {
        const Duration gap = ticks[frame] - ticks[frame - 1];
        EXPECT_GT(gap, Duration::zero()) << frame;
        EXPECT_EQ(gap % period, Duration::zero()) << frame;
    }
    // ticks[2] is the frame that slept, so the tick it overran is skipped and the next frame lies
    // at least two periods later.
    EXPECT_GE(ticks[3] - ticks[2], 2 * period);
}

TEST_F(SceneTest, QuittingTellsListenersFirstAndThenTakesTheSceneDownNewestFirst)
{
    Add("old");
    Add("new").Actions["update"] = [&] {
        // Also drops "new update", which was written just before this action, so the list starts
        // with the late updates of the frame that quits.
        TakeCalls();
        engine.Runtime().Quit(3);
    };
    const auto quitting = engine.Runtime().OnQuitting.Subscribe([&] { calls.emplace_back("quitting"); });
    EXPECT_EQ(engine.Runtime().Run(), 3);
    EXPECT_THAT(calls, ElementsAre("old late", "new late", "quitting", "new disable", "new destroy", "old disable",
                                   "old destroy"));
}

} // namespace
} // namespace ViviruZI::Testing
