/*
 * Brings the application up in two stages that share `earlyChecks`. The preparation starts slow
 * work early and leaves a network checker there; the loading reads the settings afresh and passes
 * that checker on if it was started for the same address. `LoadMainScene` builds on
 * `LoadBootstrap` and adds the presenter and the memory logger to the same node. Loading also
 * works without any preparation, in which case no checker is passed on.
 */
#include "Application/MainScene.h"

#include "AppConfig/RuntimeSettingsLoader.h"
#include "Application/AppPresenter.h"
#include "Application/Bootstrap/AppBootstrap.h"
#include "Application/Presentation/Screens/SignIn/WelcomePresenter.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Http/TrustedAuthorities.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Scene/Node.h"
#include "Platform/Adapters/NetworkCheckerAdapter.h"
#include "Toolkit/Text/TextBlock.h"
#include "Utils/DeviceDetect.h"
#include "Utils/MemoryLogger.h"

namespace ViviruZI::Application {
namespace {

using namespace AppConfig;
using Platform::NetworkCheckerAdapter;

/// The checks that `PrepareMainScene` started, for the address they were started for.
struct EarlyChecks {
    std::string ServerUrl;
    // Weak, so that this global record does not keep the checker alive once its owners have let
    // go.
    std::weak_ptr<NetworkCheckerAdapter> Checker;
};

EarlyChecks earlyChecks;

std::filesystem::path SettingsFile(const MainSceneOptions& options)
{
    return options.SettingsFile.empty() ? RuntimeSettingsLoader::DefaultPath() : options.SettingsFile;
}

auto ReadSettings(const MainSceneOptions& options)
{
    return RuntimeSettingsLoader::Load(SettingsFile(options));
}

// Preparation and loading both settle the address here, so the comparison in `TakeEarlyChecks` is
// between like values.
std::string ServerUrl(const MainSceneOptions& options, const RuntimeSettings& settings)
{
    return options.ServerUrl.empty() ? settings.ServerURL : options.ServerUrl;
}

std::shared_ptr<const RuntimeSettings> LoadSettings(const MainSceneOptions& options)
{
    const auto loaded = ReadSettings(options);
    if (!loaded.IsSuccess)
        throw std::runtime_error(loaded.Error);

    // Works on a copy, in which the platform family and the address are settled before the
    // settings are shared as const.
    auto settings = std::make_shared<RuntimeSettings>(loaded.Value);
    settings->PlatformFamily = Utils::DeviceDetect::IsVR() ? PlatformFamily::VR : PlatformFamily::Mobile;
    settings->ServerURL = ServerUrl(options, loaded.Value);
    return settings;
}

/// The checks started early, if they were started for this address, or else none.
std::shared_ptr<NetworkCheckerAdapter> TakeEarlyChecks(const RuntimeSettings& settings)
{
    // The exchange empties the record, so the checks are handed out once at most, and a mismatch
    // discards them too. `lock()` gives null if the checker is already gone.
    auto checks = std::exchange(earlyChecks, {});
    return checks.ServerUrl == settings.ServerURL ? checks.Checker.lock() : nullptr;
}

} // namespace

std::shared_ptr<void> PrepareMainScene(const MainSceneOptions& options)
{
    // Comes before the settings are read because it does not depend on them, so it is started even
    // when they cannot be loaded.
    MainLoop::Current().Workers().Run([] { TrustedAuthorities::FromEnvironment(); }).Forget();
    Toolkit::TextBlock::PrepareFonts();
    const auto loaded = ReadSettings(options);
    if (!loaded.IsSuccess)
        return nullptr;
    // Welcome shows the cover and the logo with the name; Home, the group screen and the menu show the logo.
    for (const std::string* name :
         {&WelcomePresenter::CoverImage(loaded.Value), &loaded.Value.LogoWithText, &loaded.Value.Logo})
        Engine::Texture::PrefetchAsset(*name);
    // Its first answer then comes while the window opens, rather than after it.
    earlyChecks.ServerUrl = ServerUrl(options, loaded.Value);
    const auto checker = NetworkCheckerAdapter::Create(earlyChecks.ServerUrl);
    earlyChecks.Checker = checker;
    // The pointer is null and tests false even on success; what matters is its deleter, which
    // `shared_ptr` runs for a null pointer as well. The caller has to hold on to the result, since
    // dropping the last copy disposes the checker.
    return std::shared_ptr<void>(nullptr, [checker](void*) { checker->Dispose(); });
}

AppPresenter& LoadMainScene(const MainSceneOptions& options)
{
    auto& bootstrap = LoadBootstrap(options);
    auto& app = bootstrap.GetNode();
    auto& presenter = app.Add<AppPresenter>(bootstrap);
    app.Add<Utils::MemoryLogger>();
    return presenter;
}

AppBootstrap& LoadBootstrap(const MainSceneOptions& options)
{
    const auto settings = LoadSettings(options);
    // Made absolute, so that a later change of the working directory does not lead to another
    // file.
    return Engine::Node::Create("App").Add<AppBootstrap>(settings, std::filesystem::absolute(SettingsFile(options)),
                                                         options.ConfigDirectory / "sealing.key",
                                                         TakeEarlyChecks(*settings));
}

} // namespace ViviruZI::Application
