#include "Application/Bootstrap/AppBootstrap.h"
#include "Application/MainScene.h"
#include "Core/Preferences.h"
#include "Core/Support/LocalPlatform.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Support/TestRuntime.h"
#include "Utils/AppStorage.h"

#include <gtest/gtest.h>

namespace ViviruZI::Application {
namespace {

using namespace Testing;

TEST(EarlyStart, TheStartUpWaitsForTheNetworkChecksThatBeganBeforeTheWindowOpened)
{
    LocalPlatform server;
    TempDirectory folder;
    Preferences preferences;
    TestRuntime engine(Engine::RuntimeOptions{.DataRoot = folder / "data", .InternalRoot = folder / "internal"});
    const MainSceneOptions options{.ServerUrl = server.ApiUrl(), .ConfigDirectory = folder / "config"};
    // Only the first probe of the server goes unanswered, until the faults are cleared.
    server.Post("faults", R"({"type": "hang", "method": "HEAD", "path": "/", "count": 1})");

    const auto prepared = PrepareMainScene(options);
    const AppBootstrap& bootstrap = LoadBootstrap(options);
    // Short of the two seconds that the start-up waits at most. Checks of its own would have had their answer.
    engine.Advance(1s);
    EXPECT_EQ(bootstrap.GetPlatform(), nullptr);

    server.Delete("faults");
    engine.RunUntil([&] { return bootstrap.GetPlatform() != nullptr; }, 900ms);

    Engine::Texture::DropPrefetched();
    Utils::AppStorage::SetRoot({});
}

} // namespace
} // namespace ViviruZI::Application
