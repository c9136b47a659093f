#include "journeys/Journey.h"

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

class SimulatedHeadset : public Journey {
protected:
    /// Across the screen, of the middle of the first shown element of that name.
    float MiddleOf(std::string_view name)
    {
        const auto tree = Tree();
        std::optional<float> middle;
        const std::function<void(const JsonValue&)> visit = [&](const JsonValue& element) {
            if (!middle && element["name"].ToText() == name && element["shown"].AsBool())
                middle = std::stof(element["rect"]["x"].ToText()) + std::stof(element["rect"]["width"].ToText()) / 2;
            for (const auto& child : element["children"].AsArray())
                visit(child);
        };
        for (const auto& root : tree.AsArray())
            visit(root);
        EXPECT_TRUE(middle) << "Nothing named " << name << " is shown";
        return middle.value_or(0);
    }
};

// A push past 0.7 turns the rig 45°, once until the stick falls below 0.3, and the stick pushed further wins.
TEST_F(SimulatedHeadset, AThumbstickTurnsTheRigInSnapsOfFortyFiveDegrees)
{
    Start("quest");
    Do("wait #signin-button");
    const float ahead = MiddleOf("signin-button");
    const auto after = [&](std::string_view pushes) {
        Do(fmt::format("{}\n sleep 0.2", pushes));
        return MiddleOf("signin-button");
    };

    EXPECT_NEAR(after("thumbstick right 0.7 0"), ahead, 2);
    const float turned = after("thumbstick right 0.71 0");
    // To the right, so the panel goes left: far off, though still in view.
    EXPECT_LT(turned, ahead - 300);
    EXPECT_NEAR(after("thumbstick right 1 0"), turned, 2);
    EXPECT_NEAR(after("thumbstick right 0.29 0\n thumbstick right 0.5 0"), turned, 2);
    EXPECT_NEAR(after("thumbstick left -0.9 0"), ahead, 2);

    // Released to 0.2, and both pushed: the right one, pushed further, turns right.
    EXPECT_NEAR(after("thumbstick left 0 0\n thumbstick right 0.2 0\n thumbstick left -0.5 0\n thumbstick right 0.9 0"),
                turned, 2);
    Do("button right primary down\n button left grip down\n button right primary up\n thumbstick right 0 0");
}

struct PicoCase {
    const char* Model;
    const char* Codename;
    const char* Named;
};

// The models' table, from the device model's text and the Android codename that the simulated headset reports.
TEST_F(SimulatedHeadset, APicoIsNamedByItsDeviceModelAndCodename)
{
    const std::vector<PicoCase> cases{
        {"Pico A9210", "", "Device: Pico 4 Ultra, 6DoF: True, Controllers: 2, HandTracking: True"},
        {"Pico A8110-E", "", "Device: Pico 4 Enterprise, 6DoF: True, Controllers: 2, HandTracking: True"},
        {"Pico A8110", "PICOA8110", "Device: Pico 4, 6DoF: True, Controllers: 2, HandTracking: True"},
        {"Pico NEO3 Pro", "", "Device: Pico Neo 3, 6DoF: True, Controllers: 2, HandTracking: True"},
        {"Pico", "A7Q10", "Device: Pico G3, 6DoF: False, Controllers: 1, HandTracking: False"},
    };
    for (const auto& [model, codename, named] : cases) {
        std::vector<std::string> options{"--device-model", model};
        if (*codename)
            options.insert(options.end(), {"--device-codename", codename});
        Start("pico", options);
        Do(fmt::format("wait-log [PicoFeature] {}", named));
        Quit();
    }
    // A G3 points with one controller, rotation only, on an arm that follows the head.
    Start("pico", {"--device-model", "Pico", "--device-codename", "A7Q10"});
    Do("wait-log [PicoFeature] PicoG3ArmModel attached to Right Controller");
    Quit();

    ExpectErrorsAbout("[PicoDeviceDetect] UNRECOGNIZED");
    Start("pico", {"--device-model", "Pico Z9", "--device-codename", "Z9"});
    Do("wait-log [PicoDeviceDetect] UNRECOGNIZED Pico device — add a match string. deviceModel='Pico Z9'");
}

} // namespace
} // namespace ViviruZI::Testing
