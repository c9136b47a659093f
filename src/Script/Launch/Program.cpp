/*
 * Turns a command line into a run and its exit code. `RunProgram` parses, sets the log levels and
 * turns exceptions into messages; `Run` either hands its link to a running player or builds the
 * run from local objects and enters the runtime. Those locals are destroyed in reverse order, so
 * the runtime goes before the script, the preferences and the main loop, and the lock on the data
 * root is let go last.
 */
#include "Script/Launch/Program.h"

#include "Core/Async/MainLoop.h"
#include "Core/Log.h"
#include "Core/Preferences.h"
#include "Engine/Device/Device.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Window/Drivers.h"
#include "Script/Launch/DataRootLock.h"
#include "Script/Launch/LinkChannel.h"
#include "Script/ScriptRunner.h"
#include "Toolkit/Panels/Pointer.h"
#include "Utils/DeviceDetect.h"

#include <fmt/format.h>

#include <csignal>
#include <cstdio>

namespace ViviruZI::Script {

using namespace Engine;

namespace {

void PrepareSimulator(SimulatedHeadset& simulator, const LaunchOptions& options)
{
    // Gives the simulator the distance to what a ray hits across the documents, or nothing on a
    // miss.
    simulator.Controls().SetDepthProbe([](const Ray& ray) {
        const auto hit = Toolkit::PickAcrossDocuments(Toolkit::PointerAim::Along(ray));
        return hit ? std::optional(hit->Distance) : std::nullopt;
    });
    if (!options.Runtime.Headless)
        fmt::print(stderr, "{}", SimulatorControls::Help);
}

int Run(const LaunchOptions& options, const StartApplication& start, const PrepareApplication& prepare)
{
    const std::string& link = options.Runtime.LaunchUrl;
    // Has to come before the lock below, which throws `InUse` while the other player runs. A start
    // with a script does not hand its link over.
    if (!link.empty() && options.ScriptFile.empty() && LinkChannel::HandOver(options.Runtime.DataRoot, link)) {
        fmt::print(stderr, "The link was handed to the player that is already running.\n");
        return 0;
    }

    if (!options.Runtime.Headless && !options.Runtime.OpenXr)
        LoadGraphicsDriverAhead();
    const DataRootLock lock(options.Runtime.DataRoot, options.ConfigDirectory);
    MainLoop loop;
    const Preferences preferences(options.ConfigDirectory / "preferences.json");
    // Made ahead of the runtime, so that its log watcher hears the start and a script that cannot
    // be read fails before the runtime is built.
    const auto script =
        options.ScriptFile.empty() ? nullptr : std::make_shared<ScriptRunner>(ScriptSource::Open(options.ScriptFile));
    Utils::DeviceDetect::Detect(options.Runtime.Device);
    const auto prepared = prepare ? prepare(options) : nullptr;
    Runtime runtime(loop, options.Runtime);
    const LinkChannel links(options.Runtime.DataRoot,
                            [](const std::string& url) { Device::Current().ActivateDeepLink(url); });

    if (SimulatedHeadset* simulator = SimulatedHeadset::Current())
        PrepareSimulator(*simulator, options);
    start(options);
    // Needs the runtime, which `ScriptRunner::Run` looks up first. The task's result can be
    // dropped because the script also passes its exit code to `Runtime::Quit`.
    if (script)
        script->Run().Forget();
    return runtime.Run();
}

} // namespace

int RunProgram(CommandLine& commandLine, std::vector<std::string> arguments, const StartApplication& start,
               const PrepareApplication& prepare)
{
    // A reader that goes away, of the log or of a socket, must not end the program before it has saved its state.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        if (const auto options = commandLine.Parse(std::move(arguments))) {
            Log::SetLevels({.Default = options->LogLevel, .ByCategory = options->CategoryLogLevels});
            return Run(*options, start, prepare);
        }
        // Without options there is nothing to run: the reply goes to standard output and counts as
        // success.
        fmt::print("{}", commandLine.Reply());
        return 0;
    } catch (const UsageError& error) {
        fmt::print(stderr, "{}: {} (see --help)\n", program_invocation_short_name, error.what());
        return 2;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", program_invocation_short_name, error.what());
        return 1;
    }
}

} // namespace ViviruZI::Script
