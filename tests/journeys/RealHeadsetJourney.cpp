/*
 * Runs the player through OpenXR on Monado with a simulated head and controllers, and checks both
 * input and picture. The sign-in button's place in the element tree is turned into angles for the
 * controller, whose trigger then clicks it. Afterwards a screenshot of both eyes shows whether the
 * menu stands the right way up and whether each eye got its own view. A changed pose or trigger
 * takes effect only once it has been sent.
 */
#include "Core/Files/Files.h"
#include "Core/Json/JsonValue.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/Monado.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Math/Scalars.h"
#include "journeys/PlayerProcess.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace ViviruZI::Testing {
namespace {

using namespace Engine;

/// Of the screen on which a script's tree gives its rectangles.
const Vec2 ScreenSize{1280, 800};

std::optional<Vec2> MiddleOf(const JsonValue& elements, std::string_view name)
{
    for (const auto& element : elements.AsArray()) {
        // A side is converted only when asked for, so elements that do not match are never
        // measured and need no rectangle.
        const auto side = [&](const char* key) { return std::stof(element["rect"][key].ToText()); };
        if (element["name"].ToText() == name)
            return Vec2(side("x") + side("width") / 2, side("y") + side("height") / 2);
        if (const auto found = MiddleOf(element["children"], name))
            return found;
    }
    return std::nullopt;
}

/// The middle of the menu's white in one eye's half of the picture, from that half's middle.
Vec2 MenuSeenBy(const Image& eyes, int eye)
{
    const Image half = eyes.Cropped(eye * eyes.Width() / 2, 0, eyes.Width() / 2, eyes.Height());
    // x and y add up the places of the white pixels and z counts them, so dividing by z gives
    // their mean.
    Vec3 sum(0);
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x)
            if (half.At(x, y) == Color32{255, 255, 255})
                sum += Vec3(x, y, 1);
    return Vec2(sum) / sum.z - Vec2(half.Size()) / 2.0f;
}

TEST(RealHeadset, OnMonadoAControllerClicksSignInAndBothEyesSeeTheMenu)
{
    // Destruction runs in reverse, so the player ends before the platform, its home and Monado go.
    Monado monado;
    const TempDirectory home;
    const LocalPlatform platform({}, LocalPlatform::Certificates());
    PlayerProcess player(home.Path(), {"--openxr", "--size", fmt::format("{}x{}", ScreenSize.x, ScreenSize.y),
                                       "--server", platform.ApiUrl()});
    const auto move = [&] {
        monado.Send();
        // The wait takes a few frames, however slowly they come.
        player.Do("sleep 0.5\n wait #vr-top-bar");
    };
    player.Do("wait-log VR panel at\n wait #signin-button\n tree " + (home / "tree.json").string());

    // From the eyes, the controller points where the camera sees the button.
    const Vec2 pixel =
        MiddleOf(JsonValue::Parse(Files::ReadAll(home / "tree.json")), "signin-button").value() - ScreenSize / 2.0f;
    // The distance in pixels from the eye to the screen: for a field of view of 90 degrees it
    // would be 400, and a button 400 pixels to the right would lie at 45 degrees. The pitch
    // changes sign because y grows downwards on the screen.
    const float depth = ScreenSize.y / 2 / std::tan(SimulatedHeadset::FieldOfView / 2 * DegreesToRadians);
    monado.Right.Aim = {monado.Head.Position, std::atan2(pixel.x, depth) * RadiansToDegrees,
                        std::atan2(-pixel.y, std::hypot(pixel.x, depth)) * RadiansToDegrees};
    move();
    // Aim, press and release are sent apart, with frames between them, so that the player sees a
    // click on a button already pointed at.
    monado.Right.Trigger = 1;
    move();
    monado.Right.Trigger = 0;
    monado.Send();
    player.Do("wait #code-field");

    monado.Right.IsActive = monado.Left.IsActive = false;
    monado.Head.Pitch = -10;
    move();
    // The picture holds the eyes side by side, the left one first; swapped views would turn the
    // sign of the last difference.
    const Image eyes = Image::Load(monado.Screenshot()).value();
    EXPECT_LT(MenuSeenBy(eyes, 0).y, -20) << "what is above the line of sight shows above the middle";
    EXPECT_GT(MenuSeenBy(eyes, 0).x - MenuSeenBy(eyes, 1).x, 2) << "the left eye sees a near thing to its right";
    EXPECT_EQ(player.Quit(), 0) << player.Log();
}

} // namespace
} // namespace ViviruZI::Testing
