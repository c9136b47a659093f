/*
 * Holds the scenario that one showing of the details screen is about, together with its panel and
 * key, and answers questions about its state on the device. The download, language and launch code
 * share this one object. Nothing about the download is stored: each query asks the services
 * afresh, so answers may change between calls. IsVersionSupported is the exception, set here and
 * corrected by the launch.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioOnScreen.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Application/Presentation/Screens/Common/DownloadSizes.h"
#include "Application/Presentation/Screens/Common/LocalScenarios.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Core/Log.h"
#include "Data/Content/ScenarioCompatibility.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Data/Services/INetworkChecker.h"
#include "Localization/L.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDownloadService.h"

namespace ViviruZI::Application {

// The key is computed from the member Summary, not from the parameter, which has been moved from
// by then. This relies on Summary being declared before Key, as members are initialised in order
// of declaration.
ScenarioOnScreen::ScenarioOnScreen(std::shared_ptr<Application::Showing> showing,
                                   std::shared_ptr<UI::ScenarioDetailsPanel> panel, ScenarioSummary summary)
    : Showing(std::move(showing)), Panel(std::move(panel)), Summary(std::move(summary)), Key(GetKey(Summary))
{
    constexpr int Supported = AppConfig::RuntimeSettings::ScenarioVersionSupported;
    IsVersionSupported = ScenarioCompatibility::IsSupported(Summary.MinimalVersion, Supported);
    if (!IsVersionSupported) {
        Log::Warning(Logs::ScenarioDetails,
                     "scenario {} needs app scenario version {}, this build supports {} — download and "
                     "play refused",
                     Summary.Id, Summary.MinimalVersion, Supported);
    }
}

Platform::IDownloadService& ScenarioOnScreen::Downloads() const
{
    return *Deps().Platform->Downloads();
}

bool ScenarioOnScreen::IsOnline() const
{
    return Deps().Platform->Network()->IsConnected();
}

bool ScenarioOnScreen::IsDownloaded() const
{
    return Downloads().IsDownloaded(Key);
}

bool ScenarioOnScreen::HasUpdate() const
{
    // Without a copy on the device there is nothing to update, so the versions are not compared.
    return IsDownloaded() && IsOtherVersionDownloaded(Downloads(), Summary);
}

MediaSize ScenarioOnScreen::GetEffectiveQuality() const
{
    // A copy on the device dictates the quality, whatever the preference says now: one downloaded
    // in High stays High. The preference applies when nothing is downloaded or no size is known
    // for the copy.
    const auto downloaded = IsDownloaded() ? Downloads().GetDownloadedMediaSize(Key) : std::nullopt;
    return downloaded.value_or(Deps().UserPreferences->Quality());
}

bool ScenarioOnScreen::HasEnoughDownloadSpace(MediaSize quality) const
{
    // Uses the size at the quality passed in, which may differ from the effective one when another
    // quality is being considered.
    return Downloads().HasEnoughStorageForBytes(ToWholeBytes(DownloadBytes(Summary, quality)));
}

void ScenarioOnScreen::ShowQuality() const
{
    const auto quality = GetEffectiveQuality();
    Panel->SetQualityLabel(quality == MediaSize::High ? L::ScenarioDetails_Button_QualityHigh()
                                                      : L::ScenarioDetails_Button_QualityNormal());
    Panel->SetDownloadSize(FormatScenarioSize(Summary, quality));
}

Task<std::optional<ScenarioData>> ScenarioOnScreen::FetchScenarioDataAsync(CancellationToken token) const
{
    auto fetched = co_await FetchScenarioAsync(Deps().Platform, Summary, token);
    // The reason for the failure is dropped here, so callers have to work out a notice from the
    // space and the network.
    if (!fetched.IsSuccess)
        co_return std::nullopt;
    co_return std::move(fetched.Value);
}

} // namespace ViviruZI::Application
