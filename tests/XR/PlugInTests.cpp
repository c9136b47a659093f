/*
 * Starts the makers' headset features on a simulated device and checks what they change in the
 * rig, the platform and the log. A test first gives the device a model name, a codename or both,
 * because the platforms derive the model and its abilities from these. The fixture's start then
 * detects the maker, offers the features and runs a frame, after which the tests move simulated
 * time, focus or the head and look at the result. The device and the controller override are
 * shared by the whole process, so they outlive a single call.
 */
#include "Core/Support/LogCapture.h"
#include "Engine/Device/Device.h"
#include "Engine/Device/Simulated/SimulatedServices.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "XR/HeadsetFeatures.h"
#include "XR/Input/ControllerPresence.h"
#include "XR/MetaXR/MetaControllerBattery.h"
#include "XR/MetaXR/MetaXRPlatform.h"
#include "XR/PicoXR/PicoPlatform.h"
#include "XR/Platform/XRPlatformRegistry.h"
#include "XR/Support/TestRig.h"

namespace ViviruZI::Testing {
namespace {

using namespace Engine;
using namespace Toolkit;
using namespace XR;
using namespace testing;

using Utils::DeviceDetect::DeviceType;

struct Identity {
    const char* Name;
    const char* Codename;
    const char* Model;
    bool HasStereoPassthrough;
    bool SupportsPassthrough;
};

// Stands in for the real presence check: both hands are registered and active, so tracking alone
// tells them apart.
class OnlyLeftIsTracked : public IControllerPresence {
    bool IsRegistered(Hand) const override { return true; }
    bool IsActive(Hand) const override { return true; }
    bool IsTracked(Hand hand) const override { return hand == Hand::Left; }
};

class PlugInTest : public Test {
protected:
    // The override is static and would reach the next test. This body runs before the members are
    // destroyed, so the rig is still there when it is cleared.
    ~PlugInTest() override { ControllerPresence::SetOverride(nullptr); }

    // Writes to the current device, so a platform object made earlier sees the new identity at its
    // next question.
    static void Pretend(const std::string& name, const std::string& codename)
    {
        Device::Current().Info().Model = name;
        dynamic_cast<SimulatedActivity&>(*Device::Current().Android().Activity).BuildFields.Device = codename;
    }

    // The name and the enterprise service have to be in place before the features start, since
    // these read them while starting. The closing frame lets the new nodes run once before a test
    // looks at them.
    void Start(DeviceType maker, const std::string& name)
    {
        Pretend(name, "");
        Device::Current().Android().PicoEnterprise = enterprise;
        Utils::DeviceDetect::Detect(maker);
        AppConfig::FeaturesInitializer features;
        OfferHeadsetFeatures(features);
        features.Start({"PicoXR", "MetaXR"}, Node::Create("Features"));
        rig.Step();
    }

    static void Expect(const IXRPlatform& platform, std::initializer_list<Identity> devices)
    {
        // One platform object answers for every row, so it must work out the model afresh each
        // time and not keep its first answer.
        for (const auto& device : devices) {
            SCOPED_TRACE(std::string(device.Name) + "/" + device.Codename);
            Pretend(device.Name, device.Codename);
            EXPECT_EQ(platform.GetCapabilities().DeviceModel, device.Model);
            EXPECT_EQ(platform.GetCapabilities().HasStereoPassthrough, device.HasStereoPassthrough);
            EXPECT_EQ(platform.IsPassthroughSupported(), device.SupportsPassthrough);
        }
    }

    Node& Controller(Hand hand) { return *rig.Rig().Controller(hand); }

    TestRig rig;
    LogCapture log;
    // Shared with the device by the start, so a test can read here which switches the plug-in
    // threw.
    std::shared_ptr<SimulatedPicoEnterprise> enterprise = std::make_shared<SimulatedPicoEnterprise>(true);
};

TEST_F(PlugInTest, ModelsAreToldApart)
{
    // A known codename outweighs the name: "Quest 2" with "panther" is a Quest 3S. Without a
    // codename the name decides, and an unlisted one such as "Quest 9" is passed on as it stands.
    Expect(MetaXR::MetaXRPlatform(), {{"Quest 2", "panther", "Quest 3S", true, true},
                                      {"Quest 3", "seacliff", "Quest Pro", false, true},
                                      {"Quest", "miramar", "Quest 1", false, false},
                                      {"Meta Quest 3S", "", "Quest 3S", true, true},
                                      {"Oculus Quest2", "", "Quest 2", false, true},
                                      {"Quest 9", "", "Quest 9", false, true}});
    // "Pico A8110" is also the beginning of "Pico A8110-E", so the longer name has to be matched
    // first. The last row has a name that says nothing, which leaves the codename to decide.
    Expect(PicoXR::PicoPlatform(), {{"Pico A9210", "", "Pico 4 Ultra", true, true},
                                    {"Pico A8110-E", "", "Pico 4 Enterprise", true, true},
                                    {"Pico A8110", "", "Pico 4", true, true},
                                    {"PICO 4 Enterprise", "", "Pico 4 Enterprise", true, true},
                                    {"pico NEO3", "", "Pico Neo 3", true, false},
                                    {"Pico", "PICOA7Q10", "Pico G3", false, false}});
}

TEST_F(PlugInTest, AQuest2GetsFoveationMovingButtonsABatteryAndPassthrough)
{
    Start(DeviceType::MetaQuest, "Quest 2");
    EXPECT_EQ(rig.Simulator().FoveationLevel(), 0.5f);
    // Both makers' features were named at the start; the empty list shows that Pico's switched
    // nothing on a Quest.
    EXPECT_THAT(enterprise->Switches, IsEmpty());

    const Node& visual = *rig.Rig().ControllerVisual(Hand::Right);
    EXPECT_FALSE(visual.Find("UniversalController")->IsActiveSelf());
    rig.SetTrigger(true);
    EXPECT_GT(DegreesBetween(visual.Find("Quest 2/Trigger/Moving")->LocalRotation(), NoRotation), 10);
    // The first two numbers scale the texture and the last two shift it, so the quad shows the
    // last quarter of a strip of four pictures.
    EXPECT_EQ(
        visual.Find("Quest 2/right_batteryIndicatorQuad")->Get<MeshRenderer>()->GetMaterial()->GetVector("_MainTex_ST"),
        Vec4(0.25f, 1, 0.75f, 0));
    // The pairs sit on the edges of the steps: 0.14 is still in the first, while 0.15 and 0.4
    // already belong to the next one up.
    for (const auto& [level, offset] :
         {std::pair(0.14f, 0.0f), {0.15f, 0.25f}, {0.39f, 0.25f}, {0.4f, 0.5f}, {0.7f, 0.75f}})
        EXPECT_EQ(MetaXR::MetaControllerBattery::TextureOffset(level), offset) << level;

    // The background has to be transparent, or it would cover the passthrough picture. Until
    // passthrough is switched on the pixel stays black.
    Camera::Main()->SetBackgroundColor(Colors::Clear);
    EXPECT_THAT(rig.CenterPixel(), IsColor(0, 0, 0));
    XRPlatformRegistry::Current()->SetPassthrough(true);
    EXPECT_THAT(rig.CenterPixel(), Not(IsColor(0, 0, 0)));
}

TEST_F(PlugInTest, ABatteryThatCouldNotBeReadAppearsAtTheNextPoll)
{
    // The controllers are off while the features start, so the first reading of the battery fails.
    rig.Simulator().SetControllersOn(false);
    rig.Step();
    Start(DeviceType::MetaQuest, "Quest 3");
    const Node& indicator = *rig.Rig().ControllerVisual(Hand::Left)->Find("Quest 3/left_batteryIndicatorQuad");
    rig.Simulator().SetControllersOn(true);
    // The controllers are back for 29 seconds and the indicator is still hidden, so it is the poll
    // that brings it and not their return. One more second reaches that poll.
    rig.Advance(29s, 250ms);
    EXPECT_FALSE(indicator.IsActiveSelf());
    rig.Advance(1s);
    EXPECT_TRUE(indicator.IsActiveSelf());
}

TEST_F(PlugInTest, AnUnknownPicoIsReportedOnceAndItsGesturesAreSwitchedOff)
{
    Start(DeviceType::Pico, "Pico X1");
    EXPECT_TRUE(XRPlatformRegistry::Current()->GetCapabilities().Is6DoF);
    // The matcher wants exactly these two errors in this order, so a report repeated at each frame
    // would fail here.
    EXPECT_THAT(log.Errors(),
                ElementsAre(HasSubstr("add a match string. deviceModel='Pico X1'"), HasSubstr("official ToB")));
    EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr("runtime DoF probe → 6DoF=True")));
    EXPECT_THAT(enterprise->Switches, ElementsAre(Pair(PicoSystemFunction::GestureRecognition, false)));
    // A model that is not known still gets controllers to look at, those of the PICO 4.
    EXPECT_TRUE(rig.Rig().ControllerVisual(Hand::Left)->Find("PICO 4"));
}

TEST_F(PlugInTest, AG3FallsBackToTheRightHandAndAsksAgainOnRegainingFocus)
{
    Start(DeviceType::Pico, "Pico G3");
    // The wait for an active hand ends between 4.9 and 5.1 seconds. Steps of 10 ms keep the
    // overshoot small enough to tell the two sides apart.
    rig.Advance(4900ms, 10ms);
    EXPECT_TRUE(Controller(Hand::Left).IsActiveSelf());
    rig.Advance(200ms, 10ms);
    EXPECT_FALSE(Controller(Hand::Left).IsActiveSelf());
    EXPECT_TRUE(log.Contains("G3 active hand resolved: Right (fallback)"));

    // Now there is an answer to find, but the question is asked again only when focus returns,
    // hence the loss and regaining below.
    ControllerPresence::SetOverride(std::make_shared<OnlyLeftIsTracked>());
    rig.Runtime().SetFocused(false);
    rig.Runtime().SetFocused(true);
    rig.Step();
    EXPECT_TRUE(Controller(Hand::Left).IsActiveSelf());
    EXPECT_FALSE(Controller(Hand::Right).IsActiveSelf());
}

TEST_F(PlugInTest, AG3sShouldersTrailTheHeadBySixtyDegrees)
{
    Start(DeviceType::Pico, "Pico G3");
    // The body stays put while the head is within 60 degrees of it and is otherwise dragged along.
    // From 0, a head at 90 pulls it to 30; going back to 0 is within reach and changes nothing;
    // -170 equals 190, which pulls it to 130.
    for (const auto& [head, body] : {std::pair(50.0f, 0.0f), {90, 30}, {0, 30}, {-170, 130}}) {
        rig.Simulator().Look(head, 0);
        rig.Step();
        const Node& left = Controller(Hand::Left);
        // The controller is held half a metre ahead of the shoulder along its own forward
        // direction, so going back by that much gives the shoulder relative to the head.
        const Vec3 shoulder = left.Position() - left.Forward() * 0.5f - Camera::Main()->GetNode().Position();
        EXPECT_THAT(shoulder, IsNear(Euler(0, body) * Vec3(-0.15f, -0.3f, 0))) << head;
    }
}

} // namespace
} // namespace ViviruZI::Testing
