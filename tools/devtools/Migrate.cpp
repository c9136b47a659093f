/*
 * Runs the data move that suits the device behind its overlay, or puts up a single card of that
 * overlay to look at. Start sets up preferences and texts, then picks overlay, size and mover; the
 * template Open builds the document for either kind of device. From there control goes to
 * ShowCard, which leaves the tool open, or to FinishAfter, which awaits the move and ends the tool
 * with its result.
 */
#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Application/Migration/Movers/MobileLegacyDataMover.h"
#include "Application/Migration/Overlays/MigrationOverlay.h"
#include "Application/Migration/Overlays/MobileMigrationOverlay.h"
#include "Application/Presentation/OwnedDocument.h"
#include "Application/Presentation/Shell/VR/WorldLayer.h"
#include "Core/Log.h"
#include "Core/Preferences.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Localization/LocalizationManager.h"
#include "LogCategories.h"
#include "Tool.h"
#include "UI/Utils/ScreenMetrics.h"
#include "UI/Utils/Theme.h"
#include "Utils/DeviceDetect.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::DevTools {
namespace {

using namespace Application;
using namespace Toolkit;
namespace DeviceDetect = Utils::DeviceDetect;

/// The two full moves, to which no screen of the player leads. On a headset the overlay floats before the viewer,
/// where the controller points at it. The exit status is the verdict: 0 once the move let the player go on.
class Migrate : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddOption("--card", "CARD", _card,
                              "Only show this card: consent, progress, no-space, error, offline or network-required; "
                              "without it, the move itself");
        commandLine.AddOption("--locale", "LOCALE", _locale, "The language of the texts, such as DE; EN by default");
        commandLine.Drop({"--settings", "--server", "--microphone", "LINK"});
    }

    // A single card runs no move and never reaches FinishAfter, so there is no result to report.
    bool GivesVerdict() const override { return _card.empty(); }

    void Start(const Script::LaunchOptions&) override
    {
        _preferences.emplace();
        _texts.emplace();
        Localization::LocalizationManager::ChangeCurrentLanguageWithLocale(_locale);
        // Open tests IsVR again to choose the kind of document, so the overlay picked here has to
        // follow the same test.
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
        // Keeps the overlay alive once Open has returned, as card tasks started with Forget may
        // still be working on it.
        _overlay = overlay;
        if (DeviceDetect::IsVR()) {
            // A little below the eyes and 1.6 m ahead, where the controller's ray reaches it comfortably.
            _document.emplace("Migration", PanelSettings::World(UI::ScreenMetrics::VRPixelsPerUnit, size), 0);
            const auto& camera = Engine::Camera::Main()->GetNode();
            // With the camera at (0, 1.6, 0), the panel stands at (0, 1.45, 1.6).
            _document->GetNode().SetPosition(camera.Position() + Engine::Vec3(0, -0.15f, 1.6f));
            _document->GetNode().SetLocalScale(VRPanelScale);
            XR::XRRig::Install(nullptr, false);
            XR::VRCursor::Attach(_document->Root());
        } else {
            _document.emplace("Migration", PanelSettings::ScaledScreen(size, 0), 0);
        }
        UI::Theme::Apply(_document->Root());
        _document->Root().WithStyle("background-color: #8a93a3")->Add(overlay->Root());

        // When the move is not applicable, a finished task holding true takes its place, so having
        // nothing to move ends with status 0.
        if (!_card.empty())
            ShowCard(*overlay);
        else
            FinishAfter(isApplicable() ? run(overlay) : FromResult(true)).Forget();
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
        // The call is discarded at compile time for the other overlay, which therefore needs no
        // ShowNetworkRequired.
        if constexpr (std::same_as<Overlay, MobileMigrationOverlay>)
            cards["network-required"] = [&] { overlay.ShowNetworkRequired(); };

        // Checked first, because cards[_card] would insert an empty function for an unknown name,
        // and calling that throws std::bad_function_call. On a headset, network-required is such
        // an unknown name.
        if (!cards.contains(_card))
            throw Script::UsageError(fmt::format("This device has no card '{}'", _card));
        cards[_card]();
    }

    // Takes the task by value, so that it lives in this coroutine's frame until the move is done.
    Task<> FinishAfter(Task<bool> move)
    {
        const bool goesOn = co_await move;
        if (!goesOn)
            Log::Error(Logs::Migrate, "The move did not let the player go on");
        Finish(goesOn ? 0 : 1);
    }

    std::string _card;
    std::string _locale = "EN";
    /// In memory, so that the marker of one move does not keep the next from being tried.
    std::optional<Preferences> _preferences;
    // Declared before the document and the overlay, and so destroyed after them.
    std::optional<Localization::LocalizationManager> _texts;
    std::optional<OwnedDocument> _document;
    std::shared_ptr<MigrationCards> _overlay;
};

const RegisterTool<Migrate> registration("migrate",
                                         "Moves an older version's data from --internal-root to --data-root");

} // namespace
} // namespace ViviruZI::DevTools
