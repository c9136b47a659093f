// Frames of a tree of 5,000 elements, all in sight: styles, layout, text and the draw list.
// An unchanged tree must do no work at all, and changing one label must cost under 5 % of a full pass.
// A label of ten megabytes, as the platform may send, must cost a frame no more than one of ten thousand characters.

#include "Toolkit/Support/TestPanel.h"
#include "Toolkit/Toolkit.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace {

using namespace ViviruZI;
using namespace ViviruZI::Toolkit;

/// Fifty columns, each of 33 cards with a badge and a caption.
class LargeTree {
public:
    LargeTree()
    {
        _ui.AddStyles(R"(
            :root { flex-direction: row; --ink: #26272c; }
            .column { width: 160px; gap: 4px; }
            .card { flex-direction: row; gap: 6px; padding: 6px; border-radius: 6px; background-color: #eee; }
            .card > .badge { width: 16px; height: 16px; background-color: #36c; }
            .card Label { color: var(--ink); })");
        for (int column = 0; column < 50; ++column) {
            const auto cards = _ui.Root()->Add().WithClass("column");
            for (int row = 0; row < 33; ++row) {
                const auto card = cards->Add().WithClass("card");
                card->Add().WithClass("badge");
                Caption = card->Add<Label>(fmt::format("Scenario {}", column * 33 + row));
            }
        }
        Frame();
    }

    /// Times a frame after each `change`, and reports how many elements each stage has worked on in one.
    void Measure(benchmark::State& state, const std::function<void(bool isOdd)>& change)
    {
        auto& work = _ui.GetPanel().Work;
        work = {};
        bool isOdd = false;
        for ([[maybe_unused]] auto iteration : state) {
            change(isOdd = !isOdd);
            Frame();
        }
        const auto perFrame = [](long count) {
            return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
        };
        state.counters = {{"styled", perFrame(work.Styled)},
                          {"laid_out", perFrame(work.LaidOut)},
                          {"meshed", perFrame(work.Meshed)},
                          {"draw_lists", perFrame(work.DrawListsBuilt)}};
    }

    Ref<> Root() const { return _ui.Root(); }

    Ref<Label> Caption;

private:
    void Frame()
    {
        _ui.Frame();
        benchmark::DoNotOptimize(&_ui.GetPanel().Paint());
    }

    Testing::TestLoop _loop;
    Testing::TestPanel _ui{_loop, {8000, 1400}};
};

void UnchangedTree(benchmark::State& state)
{
    LargeTree().Measure(state, [](bool) {});
}

void OneLabelChanged(benchmark::State& state)
{
    LargeTree tree;
    tree.Measure(state, [&](bool isOdd) { tree.Caption->SetText(isOdd ? "Downloading" : "Ready"); });
}

/// The class has every rule matched again; the font size has everything shaped, laid out and meshed again.
void FullPass(benchmark::State& state)
{
    LargeTree tree;
    tree.Measure(state, [&](bool isOdd) {
        tree.Root()->SetClass("odd", isOdd);
        tree.Root()->Style().SetFontSize(isOdd ? 15 : 14);
    });
}

/// A frame after the text of a wrapping label changed, for a text of `state.range(0)` characters in words of 60.
void LongText(benchmark::State& state)
{
    Testing::TestLoop loop;
    Testing::TestPanel ui(loop, {800, 600});
    std::string text;
    while (std::ssize(text) < state.range(0))
        text += std::string(59, 'w') + ' ';
    const auto label = ui.Show(Make<Label>().WithStyle("width: 700px; align-self: flex-start"));
    bool isOdd = false;
    for ([[maybe_unused]] auto iteration : state) {
        text.back() = (isOdd = !isOdd) ? 'a' : 'b';
        label->SetText(text);
        ui.Frame();
        benchmark::DoNotOptimize(&ui.GetPanel().Paint());
    }
}

BENCHMARK(UnchangedTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneLabelChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(LongText)->Arg(10'000)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);

} // namespace
