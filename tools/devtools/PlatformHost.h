#pragma once

#include "Tool.h"

#include "Application/Bootstrap/AppBootstrap.h"
#include "Application/MainScene.h"
#include "Engine/Scene/Node.h"

namespace ViviruZI::DevTools {

/// A tool that starts the platform layer without the player's screens and puts `Host` beside it, which takes the
/// platform client once the bootstrap publishes it.
template <class Host>
class PlatformHostTool : public Tool {
public:
    void Start(const Script::LaunchOptions& options) override
    {
        auto& bootstrap =
            Application::LoadBootstrap({options.SettingsFile, options.ServerUrl, options.ConfigDirectory});
        Engine::Node::Create(Host::NodeName).template Add<Host>(bootstrap);
    }
};

} // namespace ViviruZI::DevTools
