/*
 * Runs the engine over OpenXR and compares what it reports and draws with poses and colours the
 * tests choose. The fixture waits until the right controller is tracked. From then on a test sends
 * new state through `monado` and steps the engine until it shows in `headset` and `right`, or
 * searches a screenshot for coloured squares.
 */
#include "Core/Support/LogCapture.h"
#include "Core/Support/Monado.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Headset/Headset.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;

const RuntimeOptions OnOpenXr{.Device = DeviceType::MetaQuest, .OpenXr = true};

TEST(OpenXr, WithoutARuntimeOneLineSaysSo)
{
    // The OpenXR loader takes its runtime from this variable. It belongs to the whole process, so
    // left set it would pass the missing path on to later tests.
    setenv("XR_RUNTIME_JSON", "/no/such/runtime.json", true);
    EXPECT_THAT([] { TestRuntime{OnOpenXr}; },
                testing::ThrowsMessage<std::runtime_error>(testing::StartsWith("No OpenXR runtime answers.")));
    unsetenv("XR_RUNTIME_JSON");
}

class MonadoTest : public testing::Test {
protected:
    void SetUp() override
    {
        engine.RunUntil([&] { return right.IsTracked; });
    }

    void SendUntil(const std::function<bool()>& hasArrived)
    {
        monado.Send();
        engine.RunUntil(hasArrived, 10s);
    }

    /// A square of that size, placed from the head.
    void AddSquare(Vec3 offset, float size, Color color)
    {
        Node& node = Node::Create("Square");
        node.SetLocalPosition(headset.Head().Position + offset);
        node.SetLocalScale(size);
        node.Add<MeshRenderer>(Primitives::Quad(), Material::Create("UnlitColor")).GetMaterial()->SetMainColor(color);
    }

    // Members are built in this order and destroyed in reverse: Monado is there before the engine
    // starts and outlives it, and `log` hears the engine from its first line. The two references
    // need `engine` above them.
    Monado monado;
    LogCapture log;
    TestRuntime engine{OnOpenXr};
    Headset& headset = *Headset::Current();
    const ControllerState& right = headset.Controller(Hand::Right);
};

/// The middle of the pixels of about this colour in one half of the picture, from that half's middle.
std::optional<Vec2> Find(const Image& eyes, int eye, Color32 color)
{
    const Image half = eyes.Cropped(eye * eyes.Width() / 2, 0, eyes.Width() / 2, eyes.Height());
    // x and y add up positions and z counts them: matches at (10, 20) and (12, 20) give (22, 40,
    // 2), so the mean (11, 20). A count of 0 returns no value.
    Vec3 sum(0);
    for (int y = 0; y < half.Height(); y += 2)
        for (int x = 0; x < half.Width(); x += 2)
            if (const Color32 at = half.At(x, y);
                std::abs(at.R - color.R) + std::abs(at.G - color.G) + std::abs(at.B - color.B) < 10)
                sum += Vec3(x, y, 1);
    return sum.z > 0 ? std::optional(Vec2(sum) / sum.z - Vec2(half.Size()) / 2.0f) : std::nullopt;
}

TEST_F(MonadoTest, BothEyesAreUprightWithTrueColoursAndParallax)
{
    const Color32 near{200, 60, 30};
    const Color32 far{40, 128, 220};
    AddSquare({0, 0, 0.5f}, 0.08f, near.ToColor());
    AddSquare({20, 20, 50}, 8, far.ToColor());

    Image eyes;
    engine.RunUntil(
        [&] {
            engine.StepFrames(5);
            eyes = Image::Load(monado.Screenshot()).value();
            return Find(eyes, 0, near) && Find(eyes, 1, near);
        },
        2s);
    const Vec2 farInLeft = Find(eyes, 0, far).value();
    // Rows count downwards, so a square up and to the right has a positive x and a negative y.
    EXPECT_GT(farInLeft.x, 40);
    EXPECT_LT(farInLeft.y, -40);
    EXPECT_NEAR(glm::distance(farInLeft, Find(eyes, 1, far).value()), 0, 2);
    EXPECT_GT(Find(eyes, 0, near)->x, 8) << "the left eye sees a near thing to its right";
    EXPECT_LT(Find(eyes, 1, near)->x, -8);
}

TEST_F(MonadoTest, PosesAndTheTriggerArriveInOurLeftHandedSpace)
{
    const Node& camera = Camera::Main()->GetNode();
    const Vec3 start = camera.Position();
    monado.Head = {{0.5f, 1.7f, 1}, 30, 10};
    monado.Right = {.Aim = {{0.7f, 1.4f, 1.3f}, -20, -15}, .Trigger = 1};
    SendUntil([&] { return right.Trigger.WasPressedThisFrame; });
    engine.Step();
    // The head was sent to a height of 1.7, 0.1 above its start. Its upward pitch of 10 arrives as
    // -10, while the yaw keeps its sign.
    EXPECT_THAT(camera.Position() - start, IsNear({0.5f, 0.1f, 1}));
    EXPECT_THAT(EulerAngles(camera.Rotation()), IsNear({-10, 30, 0}, 0.1f));
    EXPECT_THAT(right.Aim.Position - camera.Position(), IsNear({0.2f, -0.3f, 0.3f}));
    EXPECT_THAT(EulerAngles(right.Aim.Rotation), IsNear({15, -20, 0}, 0.1f));
    EXPECT_FALSE(headset.Controller(Hand::Left).Trigger.IsHeld);

    int recentred = 0;
    const auto listening = headset.OnRecentered.Subscribe([&] { ++recentred; });
    headset.Recenter();
    headset.Vibrate(Hand::Right, 0.5f, 0.05f);
    headset.SetPassthrough(true);
    engine.StepFrames(3);
    EXPECT_EQ(recentred, 1);
    // Recentring takes away the head's place on the floor and its yaw, but not its height. The
    // controller's yaw of -20 becomes -20 - 30 = -50.
    EXPECT_THAT(camera.Position(), IsNear({0, start.y + 0.1f, 0}));
    EXPECT_NEAR(EulerAngles(right.Aim.Rotation).y, -50, 0.1);

    monado.Right = {.Aim = monado.Right.Aim, .IsActive = false, .IsHandTracked = true};
    SendUntil([&] { return !right.IsTracked && !right.Trigger.IsHeld && headset.TrackedHand(Hand::Right).IsTracked; });
    EXPECT_THAT(headset.TrackedHand(Hand::Right).Aim.Position, IsNear(right.Aim.Position, 0.2f));
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(MonadoTest, ALostRuntimeEndsTheProgramInGoodOrder)
{
    monado.Stop();
    EXPECT_EQ(engine.Runtime().Run(), 1);
    EXPECT_THAT(log.Errors(), testing::ElementsAre(testing::HasSubstr("The headset's session was lost.")));
}

} // namespace
} // namespace ViviruZI::Testing
