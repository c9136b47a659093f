#include "Application/AppPresenter.h"
#include "Application/MainScene.h"
#include "Tool.h"
#include "UI/Screens/Debug/VRRemoteDebugPanel.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::DevTools {
namespace {

/// The player itself, with the remote debug panel beside the headset's menu: the classroom stream's session and
/// recording, buttons that start and stop it, and the remote components' log as it is written.
class RemoteDebug : public Tool {
public:
    bool SharesPlayerData() const override { return true; }

    void Start(const Script::LaunchOptions& options) override
    {
        if (!Utils::DeviceDetect::IsVR())
            throw Script::UsageError("remote-debug is for a headset: add --device quest or --device pico");
        auto& presenter =
            Application::LoadMainScene({options.SettingsFile, options.ServerUrl, options.ConfigDirectory});
        presenter.HostRemoteDebugPanel(std::make_shared<UI::VRRemoteDebugPanel>());
    }
};

const RegisterTool<RemoteDebug> registration("remote-debug",
                                             "The player in a headset, with the classroom stream's debug panel");

} // namespace
} // namespace ViviruZI::DevTools
