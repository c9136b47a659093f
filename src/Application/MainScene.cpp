#include "Application/MainScene.h"

#include "AppConfig/RuntimeSettingsLoader.h"
#include "Application/AppPresenter.h"
#include "Application/Bootstrap/AppBootstrap.h"
#include "Engine/Scene/Node.h"
#include "Utils/DeviceDetect.h"
#include "Utils/MemoryLogger.h"

namespace ViviruZI::Application {
namespace {

using namespace AppConfig;

std::shared_ptr<const RuntimeSettings> LoadSettings(const MainSceneOptions& options)
{
    const auto loaded = RuntimeSettingsLoader::Load(options.SettingsFile.empty() ? RuntimeSettingsLoader::DefaultPath()
                                                                                 : options.SettingsFile);
    if (!loaded.IsSuccess)
        throw std::runtime_error(loaded.Error);

    auto settings = std::make_shared<RuntimeSettings>(loaded.Value);
    settings->PlatformFamily = Utils::DeviceDetect::IsVR() ? PlatformFamily::VR : PlatformFamily::Mobile;
    if (!options.ServerUrl.empty())
        settings->ServerURL = options.ServerUrl;
    return settings;
}

} // namespace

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
