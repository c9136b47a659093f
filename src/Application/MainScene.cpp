#include "Application/MainScene.h"

#include "AppConfig/RuntimeSettingsLoader.h"
#include "Application/AppPresenter.h"
#include "Application/Bootstrap/AppBootstrap.h"
#include "Application/Presentation/Screens/SignIn/WelcomePresenter.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Http/TrustedAuthorities.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Scene/Node.h"
#include "Toolkit/Text/TextBlock.h"
#include "Utils/DeviceDetect.h"
#include "Utils/MemoryLogger.h"

namespace ViviruZI::Application {
namespace {

using namespace AppConfig;

auto ReadSettings(const MainSceneOptions& options)
{
    return RuntimeSettingsLoader::Load(options.SettingsFile.empty() ? RuntimeSettingsLoader::DefaultPath()
                                                                    : options.SettingsFile);
}

std::shared_ptr<const RuntimeSettings> LoadSettings(const MainSceneOptions& options)
{
    const auto loaded = ReadSettings(options);
    if (!loaded.IsSuccess)
        throw std::runtime_error(loaded.Error);

    auto settings = std::make_shared<RuntimeSettings>(loaded.Value);
    settings->PlatformFamily = Utils::DeviceDetect::IsVR() ? PlatformFamily::VR : PlatformFamily::Mobile;
    if (!options.ServerUrl.empty())
        settings->ServerURL = options.ServerUrl;
    return settings;
}

} // namespace

void PrepareMainScene(const MainSceneOptions& options)
{
    MainLoop::Current().Workers().Run([] { TrustedAuthorities::FromEnvironment(); }).Forget();
    Toolkit::TextBlock::PrepareFonts();
    const auto loaded = ReadSettings(options);
    if (!loaded.IsSuccess)
        return;
    // Welcome shows the cover and the logo with the name; Home, the group screen and the menu show the logo.
    for (const std::string* name :
         {&WelcomePresenter::CoverImage(loaded.Value), &loaded.Value.LogoWithText, &loaded.Value.Logo})
        Engine::Texture::PrefetchAsset(*name);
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
    return Engine::Node::Create("App").Add<AppBootstrap>(LoadSettings(options),
                                                         options.ConfigDirectory / "sealing.key");
}

} // namespace ViviruZI::Application
