/*
 * Registers a tool that puts the welcome panel on a gallery stage by itself, with the sample cover
 * and logo, and hands it LogOnly callbacks in place of real actions.
 */
#include "../Tool.h"
#include "Previews.h"

#include "UI/Screens/SignIn/WelcomePanel.h"
#include "UI/Utils/Theme.h"

namespace ViviruZI::DevTools {

namespace {

class WelcomePanelTest : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.Drop({"--settings", "--server", "--internal-root", "--microphone", "LINK"});
    }

    void Start(const Script::LaunchOptions&) override
    {
        // The stage is a member, so it outlives Start and the panel stays up.
        auto& stage = _stage.emplace();
        stage
            .Show(std::make_unique<UI::WelcomePanel>(*UI::Theme::LoadLayout(UI::ScreenLayout::Welcome),
                                                     LogOnly("Sign In clicked"), LogOnly("Demo clicked"),
                                                     LogOnly("Settings clicked")))
            .Configure(SampleContent::Cover(), SampleContent::Logo());
    }

private:
    std::optional<GalleryStage> _stage;
};

const RegisterTool<WelcomePanelTest> registration("welcome", "Shows the welcome screen alone");

} // namespace

} // namespace ViviruZI::DevTools
