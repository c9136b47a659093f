// The recogniser through its adapter, over the scripted speech library of the tests: what a pass costs per second of
// sound, and a headset frame that listens through the recogniser against one that listens to a recogniser that hears
// nothing, so that only what the recogniser costs the main thread differs.
// The library answers at once, so the figures are those of our side: the queue, the thread, the results' way back.

#include "Core/Support/TempDirectory.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Player/Support/Authoring.h"
#include "Player/Support/TestRun.h"
#include "Player/Voice/PlayerVoiceController.h"
#include "Player/Voice/VoiceIndicatorVR.h"
#include "Voice/Recognition/VoskSpeechRecognizer.h"
#include "Voice/Support/ScriptedRecognizer.h"
#include "Voice/Support/SpeechFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace ViviruZI;
using namespace ViviruZI::Testing;

constexpr int SampleRate = 16000;
/// Blocks as the microphone hands them over at 50 frames a second.
constexpr int BlockSamples = SampleRate / 50;

const bool usesScriptedLibrary = setenv("NUVARO_VOSK_LIBRARY", ScriptedSpeechLibrary().c_str(), 1) == 0;

/// A model whose script answers a partial result for every tenth of a second, and a final one at the end.
std::filesystem::path Model(const TempDirectory& folder, int seconds)
{
    std::string script;
    for (int tenth = 0; tenth < seconds * 10 - 1; ++tenth)
        script += "0.1 partial the left door\n";
    script += "0.1 final the left door\n";
    folder.Write("model/conf/model.conf", "");
    folder.Write("model/scripted-speech.txt", script);
    return folder / "model";
}

void RecognitionPass(benchmark::State& state)
{
    const int seconds = static_cast<int>(state.range(0));
    TestLoop loop;
    const TempDirectory folder;
    const auto model = Model(folder, seconds);
    const std::vector<int16_t> block(BlockSamples, 0);
    for ([[maybe_unused]] auto iteration : state) {
        const auto recognizer = std::make_shared<Voice::VoskSpeechRecognizer>(16000.0f, 3);
        loop.Await(recognizer->LoadModelAsync(model, {}));
        bool done = false;
        const auto final = recognizer->FinalRecognized().Subscribe([&](const auto&) { done = true; });
        for (int fed = 0; fed < seconds * SampleRate; fed += BlockSamples)
            recognizer->AcceptSamples(block);
        loop.RunUntil([&] { return done; });
        recognizer->Dispose();
    }
    state.counters["seconds_per_audio_second"] = benchmark::Counter(
        static_cast<double>(seconds), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RecognitionPass)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A question in a headset run, with a voice controller listening through the real recogniser or a deaf one.
void HeadsetFrame(benchmark::State& state)
{
    using namespace Authoring;
    const bool recognising = state.range(0) != 0;
    const TempDirectory folder;
    TestRun run(Means::Controller);
    run.Start(AScenario({AScene("question", {AGroup({ATooltip("Which way?"), AButton("Go left", To("left")),
                                                     AButton("Go right", To("right"))})}),
                         AScene("left"), AScene("right")}));
    std::shared_ptr<Voice::ISpeechRecognizer> recognizer;
    if (recognising) {
        recognizer = std::make_shared<Voice::VoskSpeechRecognizer>(16000.0f, 3);
    } else {
        auto deaf = std::make_shared<ScriptedRecognizer>();
        deaf->Loaded.TrySetResult();
        recognizer = deaf;
    }
    Player::VoiceIndicatorVR indicator;
    Player::PlayerVoiceController voice(run.Timeline(), &indicator, Model(folder, 3600), "", recognizer);
    const auto ticking = Engine::Runtime::Current().OnUpdate.Subscribe([&] {
        voice.Tick(Engine::Time::DeltaTime());
        indicator.UpdateFollow(Engine::Time::DeltaTime());
    });
    run.Engine().RunUntil([&] { return voice.IsListening(); });
    run.Engine().StepFrames(10);
    for ([[maybe_unused]] auto iteration : state)
        run.Engine().Step();
    voice.Dispose();
}
BENCHMARK(HeadsetFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
