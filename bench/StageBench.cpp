// A drawn frame of the role-play stage in a headset: the avatar's picture copied into its hold, the mirrored band with
// its ladder of edge strips, the veil, the ambient glow and a transcript of ten bubbles. It should cost at most 1.5
// times a frame of a 4K picture on the sphere, drawn in the same run.

#include "AiConversation/AiConversationStage.h"
#include "AiConversation/AnamPreview.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayRoomOverlays.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Rendering/Redraw.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"
#include "Player/Media/Sphere/SphereScreen.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using namespace ViviruZI;
using AiConversation::AiConversationStage;

Engine::RuntimeOptions Headset()
{
    return {.Device = Engine::DeviceKind::Quest, .Size = {{1280, 720}}};
}

void Frames(benchmark::State& state, Testing::TestRuntime& runtime)
{
    for ([[maybe_unused]] auto iteration : state) {
        Engine::RequestRedraw();
        runtime.Step();
    }
}

void StageFrame(benchmark::State& state)
{
    Testing::TestRuntime runtime(Headset());
    auto& stage = AiConversationStage::OpenPreview(7, {8.137f, 4.577f}, nullptr);
    stage.SetAmbilight(true);
    Application::RoleplayRoomOverlays overlays(stage, true);
    overlays.BuildTranscript(false);
    stage.Reveal();
    // Copied into the hold every frame, as the decoder's picture is.
    auto picture = AiConversation::AnamPreview::CreateTestCard();
    stage.ShowStill(picture);
    int index = 0;
    for (const auto& [role, text] : AiConversation::AnamPreview::SampleTurns())
        stage.InjectTurn(fmt::format("bench-{}", index++), role, text);
    runtime.Advance(std::chrono::seconds(1));
    Frames(state, runtime);
    stage.Close();
    runtime.Step();
}

void SphereFrame(benchmark::State& state)
{
    Testing::TestRuntime runtime(Headset());
    auto& root = Engine::Node::Create("Root");
    Player::SphereScreen screen(Player::SphereScreen::CreateSphere(root, 5));
    screen.ShowImage(std::make_shared<Engine::Texture>(3840, 1920), {});
    runtime.Advance(std::chrono::seconds(1));
    Frames(state, runtime);
    root.Destroy();
    runtime.Step();
}

BENCHMARK(StageFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SphereFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
