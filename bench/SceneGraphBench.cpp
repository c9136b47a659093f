// The scene graph of a 60-scene test publication on a tablet. A drawn frame while the author drags the map should cost
// at most 1.2 times a frame drawn at rest, since a drag only moves the canvas and redraws no curve. Opening the graph
// should grow no faster than the number of scenes: 600 scenes at most ten times 60.

#include "Engine/Scene/Redraw.h"
#include "Engine/Support/TestRuntime.h"
#include "Player/Controllers/PlayerController.h"
#include "Player/Support/ManyScenes.h"
#include "Player/TestMode/SceneGraphOverlay.h"
#include "Toolkit/Panels/Document.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ViviruZI;
using Player::TestMode::SceneGraphOverlay;

struct Stage {
    explicit Stage(int scenes) : Scenario(std::make_shared<PlaybackScenario>(Testing::ManyScenes(scenes)))
    {
        Player.StartScenario(Scenario, {});
    }

    std::shared_ptr<SceneGraphOverlay> Open()
    {
        return std::make_shared<SceneGraphOverlay>(Player, Scenario, Scenario->StartSceneId);
    }

    /// Every frame is drawn, as it would be on the device.
    Testing::TestRuntime Runtime{
        Engine::RuntimeOptions{.Device = Engine::DeviceType::AndroidTablet, .Size = {{1280, 800}}}};
    std::shared_ptr<PlaybackScenario> Scenario;
    Player::PlayerController Player;
};

/// Frames of the open graph, dragged to and fro by a pointer on its board, or left alone.
void GraphFrame(benchmark::State& state, bool dragging)
{
    Stage stage(60);
    const auto graph = stage.Open();
    stage.Runtime.Advance(std::chrono::milliseconds(600));
    const auto board = graph->Panel()->Find("#input-catcher");
    const Engine::Vec2 middle = board->PanelBounds().Position() + board->PanelBounds().Size() / 2.0f;
    const Engine::Vec2 pan = graph->Pan();
    Toolkit::PointerDownEvent down;
    down.PointerId = 1;
    down.Kind = Toolkit::PointerKind::Mouse;
    down.Position = middle;
    if (dragging)
        board->Send(down);

    int frame = 0;
    for ([[maybe_unused]] auto iteration : state) {
        if (dragging) {
            Toolkit::PointerMoveEvent move;
            move.PointerId = 1;
            move.Kind = Toolkit::PointerKind::Mouse;
            move.Position = middle + Engine::Vec2(static_cast<float>(std::abs(frame++ % 80 - 40) * 6), 20);
            board->Send(move);
        }
        if (dragging && frame == 2 && graph->Pan() == pan)
            state.SkipWithError("The drag does not move the map");
        // At rest the same picture is drawn again.
        Engine::RequestRedraw();
        stage.Runtime.Step();
    }
}

void DraggingFrame(benchmark::State& state)
{
    GraphFrame(state, true);
}

void RestingFrame(benchmark::State& state)
{
    GraphFrame(state, false);
}

/// From the press of the graph button to its first drawn frame, which lays out and paints all of it.
void Opening(benchmark::State& state)
{
    Stage stage(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto iteration : state) {
        const auto graph = stage.Open();
        stage.Runtime.Step();
        Engine::RequestRedraw();
        stage.Runtime.Step();
        state.PauseTiming();
        graph->Dispose();
        stage.Runtime.Step();
        state.ResumeTiming();
    }
}

BENCHMARK(DraggingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RestingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Opening)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
