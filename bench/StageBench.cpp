// A drawn frame of the role-play stage in a headset: the avatar's picture uploaded and copied into its hold, the
// mirrored band with its edge strip and that strip's softest mean, the veil, the ambient glow and a transcript of ten
// bubbles. It should cost at most 1.5 times a frame of a 4K video on the sphere, drawn in the same run.
//
// The frames come 50 a second. The avatar's video brings a new picture every other frame, as its 25 a second do; the
// 4K video at its own rate. Both sides upload one held picture each time, so that what is measured is the frame's own
// work: the sphere's 4K picture is the clip's first, decoded once, and the avatar's a still. A video decoding
// meanwhile would put the decoder's threads on one side of the ratio only, and a busy machine slows those more than it
// slows the frame. Without NUVARO_4K_CLIP the sphere shows a still 4K picture, which it never uploads again.
//
// What is timed is the processor time that a frame takes on the thread that draws it, with the software renderer
// drawing on that thread too. Its own pool of threads would share the machine with whatever else runs there, and each
// side waits on that pool in its own way: their times by the clock came out anywhere from 1.2 to 2.2 times apart from
// one run to the next. The time of other threads is left out, for the decoder that brought the sphere its picture
// winds down while the frames are timed.

#include "AiConversation/Stage/AiConversationStage.h"
#include "AiConversation/Stage/AnamPreview.h"
#include "Application/Presentation/Screens/Roleplay/RoleplayRoomOverlays.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Media/VideoTexture.h"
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

/// Read when the first window opens. A real GPU does not know it.
const bool drawsOnCallingThread = setenv("LP_NUM_THREADS", "0", 1) == 0;

Engine::RuntimeOptions Headset()
{
    return {.Device = Engine::DeviceType::MetaQuest, .Size = {{1280, 720}}};
}

/// Both sides settle for as long before they are measured.
constexpr auto WarmUp = std::chrono::seconds(1);

void StageFrame(benchmark::State& state)
{
    Testing::TestRuntime runtime(Headset());
    auto& stage = AiConversationStage::OpenPreview(7, {8.137f, 4.577f}, nullptr);
    stage.SetAmbilight(true);
    Application::RoleplayRoomOverlays overlays(stage, true, nullptr);
    overlays.BuildTranscript(false);
    stage.Reveal();
    stage.ShowStill(AiConversation::AnamPreview::CreateTestCard());
    // As the session hands over each decoded picture: uploaded into its streamed texture, which the stage copies into
    // its hold.
    const Engine::Image still(AiConversation::AnamPreview::Width, AiConversation::AnamPreview::Height,
                              {90, 70, 60, 255});
    const auto picture = std::make_shared<Engine::Texture>(still.Width(), still.Height(), Engine::PixelFormat::Rgba8,
                                                           Engine::TextureOptions{.Streamed = true});
    int index = 0;
    for (const auto& [role, text] : AiConversation::AnamPreview::SampleTurns())
        stage.InjectTurn({fmt::format("bench-{}", index++), role, text});
    runtime.Advance(WarmUp);
    int frame = 0;
    for ([[maybe_unused]] auto iteration : state) {
        if (frame++ % 2 == 0) {
            picture->Upload(still);
            stage.ShowStill(picture);
        }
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
    auto& sphere = Player::SphereScreen::CreateSphere(root, 5);
    Player::SphereScreen screen(sphere);
    Engine::VideoPlayer player;
    Engine::VideoTexture planes;
    std::optional<Engine::VideoFrame> held;
    double rate = 0;
    if (const char* clip = std::getenv("NUVARO_4K_CLIP")) {
        player.Open(clip, false);
        runtime.RunUntil([&] { return player.Frame() != nullptr && player.Info(); });
        held = *player.Frame();
        rate = player.Info()->FrameRate;
        screen.ShowVideo(player, {});
        player.Close();
    } else {
        screen.ShowImage(std::make_shared<Engine::Texture>(3840, 1920), {});
    }
    auto& material = *sphere.GetMaterial();
    runtime.Advance(WarmUp);
    const double framesPerPicture = rate > 0 ? 1 / (rate * ToSeconds(Testing::TestRuntime::Frame)) : 0;
    double nextPicture = 0;
    for (int frame = 0; [[maybe_unused]] auto iteration : state) {
        if (held && frame++ >= nextPicture) {
            planes.Show(*held, material);
            nextPicture += framesPerPicture;
        }
        Engine::RequestRedraw();
        runtime.Step();
    }
    root.Destroy();
    runtime.Step();
}

BENCHMARK(StageFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SphereFrame)->Unit(benchmark::kMillisecond);

} // namespace
