/*
 * Feeds one input to the migration of version 4's data, as the content of every old file at once.
 * It lays the files out in a temporary directory, builds real file, sealing and token adapters on
 * it, and runs the migration steps in order. None of them may ask to be retried.
 */
#include "Application/Migration/Migrations/V4Data.h"
#include "Application/Migration/Migrations/V4ScenarioFolder.h"
#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/Sealer.h"
#include "Core/Preferences.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"
#include "Platform/Adapters/FileTokenStorageAdapter.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Targets.h"

namespace ViviruZI::Fuzz {

/// The input stands for every file that version 4 left.
void Legacy(const std::string& input)
{
    Testing::TestLoop loop;
    const Preferences preferences;
    const Testing::TempDirectory root;
    for (const char* file : {"Context/token.json", "Context/local.json", "highscores.json", "Attempts/attempt1.json",
                             "Scenarios/Scenario7/scenarioStatusData.json"})
        root.Write(file, input);

    Platform::PlatformAdapters adapters{.FileSystem = std::make_shared<Platform::LocalFileSystemAdapter>(root.Path()),
                                        .Sealer =
                                            std::make_shared<Sealer>(std::make_shared<FileKeyStore>(root / "key"))};
    // Built after the others because it stores through the same file system and sealer.
    adapters.TokenStorage = std::make_shared<Platform::FileTokenStorageAdapter>(adapters.FileSystem, adapters.Sealer);

    const Application::V4Data data(adapters, root.Path());
    // The answer does not matter here; the call only has to cope with the input.
    data.IsPresent();
    // A braced list is evaluated from left to right, so the four steps have finished before the
    // first result is checked.
    for (const auto& step : {data.MigrateTokens(), data.MigrateHighscores(), data.MigrateVerificationCode(),
                             loop.Await(Application::V4Data::MigratePendingAttempts(data))})
        Require(!step.MustRetry, "A damaged file is not tried again at every start");
    Application::MigrateOneScenarioDir(root / "Scenarios/Scenario7");
}

} // namespace ViviruZI::Fuzz
