/*
 * Starts the player: RunProgram gets the arguments and two callbacks, one loading the main scene
 * and one returning what PrepareMainScene gives. Both build their scene options with the same
 * lambda, so they work from the same settings.
 */
#include "Application/MainScene.h"
#include "Script/Launch/Program.h"

int main(int argc, char** argv)
{
    using namespace ViviruZI;
    Script::CommandLine commandLine("nuvaro-player",
                                    "Plays interactive training scenarios on a phone, a tablet or a headset.");
    const auto sceneOptions = [](const Script::LaunchOptions& options) {
        return Application::MainSceneOptions{options.SettingsFile, options.ServerUrl, options.ConfigDirectory};
    };
    // The range begins at argv + 1 to leave out the program's name.
    return Script::RunProgram(
        commandLine, {argv + 1, argv + argc},
        [&](const Script::LaunchOptions& options) { Application::LoadMainScene(sceneOptions(options)); },
        [&](const Script::LaunchOptions& options) { return Application::PrepareMainScene(sceneOptions(options)); });
}
