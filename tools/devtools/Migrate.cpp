#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Application/Migration/Movers/MobileLegacyDataMover.h"
#include "Application/Migration/Overlays/MigrationOverlay.h"
#include "Application/Migration/Overlays/MobileMigrationOverlay.h"
#include "Application/Presentation/Shell/OwnedDocument.h"
#include "Core/Preferences.h"
#include "Engine/Runtime/Runtime.h"
#include "Localization/LocalizationManager.h"
#include "Tool.h"
#include "UI/Utils/ScreenMetrics.h"
#include "UI/Utils/Theme.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::DevTools {
namespace {

using namespace Application;
using namespace Toolkit;
namespace DeviceDetect = Utils::DeviceDetect;

/// The two full moves, to which no screen of the player leads. The overlay is shown flat, also for a headset.
class Migrate : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddOption("--card", _card,
                              "Only show this card: consent, progress, no-space, error, offline or network-required");
        commandLine.AddOption("--locale", _locale, "The language of the texts");
    }

    void Start(const Script::LaunchOptions&) override
    {
        _preferences.emplace();
        _texts.emplace();
        Localization::LocalizationManager::ChangeCurrentLanguageWithLocale(_locale);
        if (DeviceDetect::IsVR())
            Open<MigrationOverlay>(UI::ScreenMetrics::VRLayer, LegacyVRDataMover::IsApplicable,
                                   LegacyVRDataMover::RunAsync);
        else
            Open<MobileMigrationOverlay>(DeviceDetect::IsTablet() ? UI::ScreenMetrics::Tablet
                                                                  : UI::ScreenMetrics::Phone,
                                         MobileLegacyDataMover::IsApplicable, MobileLegacyDataMover::RunAsync);
    }

private:
    template <class Overlay>
    void Open(Vec2 size, bool (*isApplicable)(), Task<bool> (*run)(std::shared_ptr<Overlay>))
    {
        const auto overlay = std::make_shared<Overlay>();
        _overlay = overlay;
        _document.emplace("Migration", PanelSettings::ScaledScreen(size, DeviceDetect::IsVR() ? 1 : 0), 0);
        UI::Theme::Apply(_document->Root());
        _document->Root().WithStyle("background-color: #8a93a3")->Add(overlay->Root());

        if (!_card.empty())
            ShowCard(*overlay);
        else
            QuitAfter(isApplicable() ? run(overlay) : FromResult(true)).Forget();
    }

    template <class Overlay>
    void ShowCard(Overlay& overlay) const
    {
        std::map<std::string, std::function<void()>> cards{
            {"consent", [&] { overlay.ShowConsentAsync().Forget(); }},
            {"progress", [&] { overlay.RunMigrationWithProgressAsync({}).Forget(); }},
            {"no-space", [&] { overlay.ShowNoSpaceAsync(2048).Forget(); }},
            {"error", [&] { overlay.ShowErrorAsync().Forget(); }},
            {"offline", [&] { overlay.ShowOfflineWaiting(); }}};
        if constexpr (std::same_as<Overlay, MobileMigrationOverlay>)
            cards["network-required"] = [&] { overlay.ShowNetworkRequired(); };

        if (!cards.contains(_card))
            throw Script::UsageError(fmt::format("This device has no card '{}'", _card));
        cards[_card]();
    }

    static Task<> QuitAfter(Task<bool> move)
    {
        co_await move;
        Engine::Runtime::Current().Quit();
    }

    std::string _card;
    std::string _locale = "EN";
    /// In memory, so that the marker of one move does not keep the next from being tried.
    std::optional<Preferences> _preferences;
    std::optional<Localization::LocalizationManager> _texts;
    std::optional<OwnedDocument> _document;
    std::shared_ptr<MigrationCards> _overlay;
};

const RegisterTool<Migrate> registration("migrate",
                                         "Moves an older version's data from --internal-root to --data-root");

} // namespace
} // namespace ViviruZI::DevTools
