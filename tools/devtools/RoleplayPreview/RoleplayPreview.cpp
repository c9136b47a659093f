#include "Application/AppPresenter.h"
#include "Application/MainScene.h"
#include "Application/Presentation/Screens/Roleplay/AiConversationExperiment.h"
#include "Core/Async/Task.h"
#include "Core/Async/Waits.h"
#include "Tool.h"

namespace ViviruZI::DevTools {
namespace {

using Application::AppPresenter;

/// Once the menu stands and the application has made its room, the room opens its dry run.
Task<> OpenPreviewAsync(Engine::Handle<AppPresenter> presenter, bool showServerEvents, std::chrono::milliseconds after)
{
    co_await Delay(after);
    while (presenter.Get() && !presenter->RoleplayRoom())
        co_await NextFrame();
    if (!presenter.Get())
        co_return;
    const auto& room = presenter->RoleplayRoom();
    room->SetShowServerEvents(showServerEvents);
    room->TogglePreview(nullptr, nullptr);
}

/// The role-play room without a conversation: the stage with a still picture, its band, veil, scrim or glow, the
/// sample transcript, the clock and the close controls, with the panel of server events beside the picture. The
/// look-down menu in a headset, or the close bar elsewhere, closes it and gives the menu back.
class RoleplayPreview : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddFlag("--no-server-events", _hideServerEvents,
                            "Leave out the panel of server events, which is shown by default");
    }

    void Start(const Script::LaunchOptions& options) override
    {
        auto& presenter =
            Application::LoadMainScene({options.SettingsFile, options.ServerUrl, options.ConfigDirectory});
        OpenPreviewAsync(presenter, !_hideServerEvents, std::chrono::milliseconds(1500)).Forget();
    }

private:
    bool _hideServerEvents = false;
};

const RegisterTool<RoleplayPreview>
    registration("roleplay-preview",
                 "The role-play room's dry run: a still picture, sample turns and the server events' panel");

} // namespace
} // namespace ViviruZI::DevTools
