// A drawn frame of the role-play stage in a headset: the avatar's video copied into its hold, the mirrored band with
// its edge strip and that strip's softest mean, the veil, the ambient glow and a transcript of ten bubbles. It should
// cost at most 1.5 times a frame of a 4K video on the sphere, drawn in the same run. The avatar's video brings a new
// picture every other frame, as 25 pictures a second do on a display of 50 frames; the 4K video runs at its own rate.
// Without NUVARO_4K_CLIP the sphere shows a still 4K picture instead.

#include "AiConversation/Stage/AiConversationStage.h"
#include "AiConversation/Stage/AnamPreview.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayRoomOverlays.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Redraw.h"
#include "Engine/Support/TestRuntime.h"
#include "Player/Media/Sphere/SphereScreen.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fmt/format.h>

namespace {

using namespace ViviruZI;
using AiConversation::AiConversationStage;

Engine::RuntimeOptions Headset()
{
    return {.Device = Engine::DeviceType::MetaQuest, .Size = {{1280, 720}}};
}

void StageFrame(benchmark::State& state)
{
    Testing::TestRuntime runtime(Headset());
    auto& stage = AiConversationStage::OpenPreview(7, {8.137f, 4.577f}, nullptr);
    stage.SetAmbilight(true);
    Application::RoleplayRoomOverlays overlays(stage, true, nullptr);
    overlays.BuildTranscript(false);
    stage.Reveal();
    auto picture = AiConversation::AnamPreview::CreateTestCard();
    stage.ShowStill(picture);
    int index = 0;
    for (const auto& [role, text] : AiConversation::AnamPreview::SampleTurns())
        stage.InjectTurn({fmt::format("bench-{}", index++), role, text});
    runtime.Advance(std::chrono::seconds(1));
    int frame = 0;
    for ([[maybe_unused]] auto iteration : state) {
        if (frame++ % 2 == 0)
            stage.ShowStill(picture);
        Engine::RequestRedraw();
        runtime.Step();
    }
    stage.Close();
    runtime.Step();
}

void SphereFrame(benchmark::State& state)
{
    Testing::TestRuntime runtime(Headset());
    auto& root = Engine::Node::Create("Root");
    Player::SphereScreen screen(Player::SphereScreen::CreateSphere(root, 5));
    Engine::VideoPlayer player;
    if (const char* clip = std::getenv("NUVARO_4K_CLIP")) {
        screen.ShowVideo(player, {});
        player.SetLooping(true);
        player.Open(clip, true);
    } else {
        screen.ShowImage(std::make_shared<Engine::Texture>(3840, 1920), {});
    }
    runtime.Advance(std::chrono::seconds(1));
    for ([[maybe_unused]] auto iteration : state) {
        Engine::RequestRedraw();
        runtime.Step();
    }
    root.Destroy();
    runtime.Step();
}

BENCHMARK(StageFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SphereFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
