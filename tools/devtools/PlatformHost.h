#pragma once

#include "Tool.h"

#include "Application/Bootstrap/AppBootstrap.h"
#include "Application/MainScene.h"
#include "Engine/Scene/Node.h"

namespace ViviruZI::DevTools {

/// A tool that starts the platform layer without the player's screens and puts `Host` beside it, which takes the
/// platform client once the bootstrap publishes it. With `onPlayerData` it works on the player's own data.
template <class Host, bool onPlayerData = false>
class PlatformHostTool : public Tool {
public:
    bool SharesPlayerData() const override { return onPlayerData; }

    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.Drop({"--internal-root", "--microphone", "LINK"});
    }

    void Start(const Script::LaunchOptions& options) override
    {
        auto& bootstrap =
            Application::LoadBootstrap({options.SettingsFile, options.ServerUrl, options.ConfigDirectory});
        Engine::Node::Create(Host::NodeName).template Add<Host>(bootstrap);
    }
};

} // namespace ViviruZI::DevTools
