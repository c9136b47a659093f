#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Support/SourcePath.h"
#include "Data/Conversion/ScenarioConverter.h"

#include <benchmark/benchmark.h>

// Opening a scenario reads and converts it on the main thread, so this is what a large one adds to a launch.
namespace ViviruZI {
namespace {

/// That many scenes of eight elements each.
ScenarioData LargeScenario(std::int64_t sceneCount)
{
    auto scenario =
        Json::Read<ScenarioData>(Files::ReadAll(Testing::SourcePath("tests/Data/Fixtures/every-element.json")));
    scenario.Scenes.assign(sceneCount, SceneData(scenario.Scenes.front()));
    for (int number = 0; SceneData & scene : scenario.Scenes)
        scene.Id = std::to_string(++number);
    return scenario;
}

void Read(benchmark::State& state)
{
    const std::string text = Json::Write(LargeScenario(state.range()), JsonFormat::Indented);
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::Read<ScenarioData>(text));
    state.SetBytesProcessed(state.iterations() * std::ssize(text));
}

void Write(benchmark::State& state)
{
    const ScenarioData scenario = LargeScenario(state.range());
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::Write(scenario, JsonFormat::Indented));
}

void Convert(benchmark::State& state)
{
    const ScenarioData scenario = LargeScenario(state.range());
    for (auto _ : state)
        benchmark::DoNotOptimize(ScenarioConverter::Convert(scenario, MediaSize::High, "#FF6B35"));
}

BENCHMARK(Read)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Write)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(Convert)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ViviruZI
