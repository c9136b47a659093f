// One scrolling frame of the home screen on a tablet: the list's window, styles, layout and the draw list.
// It should cost the same for 5,000 scenarios as for 50; the target is at most 1.2 times as much.

#include "UI/Screens/Home/HomePanel.h"
#include "UI/Support/ViewFixture.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ViviruZI;

void ScrollingFrame(benchmark::State& state)
{
    // Both lists travel the same distance to and fro about their middle, where rows enter and leave at either end.
    constexpr float PixelsPerFrame = 20;
    constexpr int FramesPerSweep = 40;

    Testing::ViewFixture view(UI::FormFactor::Tablet);
    const auto home = view.Show<UI::HomePanel>(UI::ScreenLayout::Home, UI::HomePanel::Actions{});
    home->ShowScenarioCards(Testing::ScenarioCards(static_cast<int>(state.range(0))));
    view.Ui.Frame();
    const float start =
        (home->List().TotalHeight() - home->List().ViewportHeight() - PixelsPerFrame * FramesPerSweep) / 2;

    int frame = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const int step = std::abs(frame++ % (2 * FramesPerSweep) - FramesPerSweep);
        home->SetScrollPosition(start + PixelsPerFrame * static_cast<float>(step));
        view.Ui.Frame();
        benchmark::DoNotOptimize(&view.Ui.GetPanel().Paint());
    }
}

BENCHMARK(ScrollingFrame)->Arg(50)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace
