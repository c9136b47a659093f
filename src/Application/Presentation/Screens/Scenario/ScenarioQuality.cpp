/*
 * Offers the two video qualities in a popup and carries the choice through. ChooseScenarioQuality
 * builds the popup's data from the scenario on screen and passes two callbacks: one runs
 * ApplyAsync with the chosen quality, the other settles the preference when the popup was not
 * seen. Both end by bringing the shared ScenarioDownload up to date, through a refresh or a new
 * download.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioQuality.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Common/DownloadSizes.h"
#include "Application/Presentation/Screens/Common/QualityProbe.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Core/ScopeExit.h"
#include "Localization/L.h"

namespace ViviruZI::Application {
namespace {

UI::VideoQualityPopupData Offer(const ScenarioOnScreen& scenario)
{
    const bool isDownloaded = scenario.IsDownloaded();
    return {.HighOption = {L::VideoQualityPopup_Label_SelectionHighQuality(),
                           FormatScenarioSize(scenario.Summary, MediaSize::High),
                           L::VideoQualityPopup_Message_SelectionHighQuality()},
            .MediumOption = {L::VideoQualityPopup_Label_SelectionNormalQuality(),
                             FormatScenarioSize(scenario.Summary, MediaSize::Normal),
                             L::VideoQualityPopup_Message_SelectionNormalQuality()},
            .CurrentQuality =
                scenario.GetEffectiveQuality() == MediaSize::High ? UI::VideoQuality::High : UI::VideoQuality::Medium,
            .SettingsCardText = isDownloaded ? L::VideoQualityPopup_Message_SelectionDescription() : "",
            .FooterText = isDownloaded ? "" : L::VideoQualityPopup_Message_SelectionBottom()};
}

Task<> ApplyAsync(std::shared_ptr<ScenarioOnScreen> scenario, std::shared_ptr<ScenarioDownload> download,
                  MediaSize quality)
{
    scenario->Deps().UserPreferences->SetQuality(quality);
    // The preference has just been written, so without a download the two are equal and a refresh
    // is enough. With a Normal download and High chosen, the effective quality is still Normal,
    // and the download has to be replaced.
    if (scenario->GetEffectiveQuality() == quality)
        co_return download->Refresh();
    scenario->Panel->SetInteractionLocked(true);
    // Unlocks the panel on every way out, also when the re-download throws.
    const ScopeExit unlock([&] { scenario->Panel->SetInteractionLocked(false); });
    co_await download->RedownloadAsync(quality);
}

} // namespace

void ChooseScenarioQuality(const std::shared_ptr<ScenarioOnScreen>& scenario,
                           const std::shared_ptr<ScenarioDownload>& download)
{
    // Without sizes the popup has no figures to show, and a download under way is left alone.
    if (!scenario->Summary.Sizes || download->IsActive())
        return;
    const auto onChosen = [=](MediaSize quality) {
        Showing::Run(ApplyAsync(scenario, download, quality), Logs::ScenarioDetailsPresenter, "Re-download failed — ")
            .Forget();
    };
    // The preference follows the download that is there, and otherwise falls to Normal.
    const auto onNotSeen = [=] {
        scenario->Deps().UserPreferences->SetQuality(scenario->IsDownloaded() ? scenario->GetEffectiveQuality()
                                                                              : MediaSize::Normal);
        download->Refresh();
    };
    QualityProbe::ShowPopup(*scenario->Showing, Offer(*scenario),
                            {.Presenter = Logs::ScenarioDetailsPresenter,
                             .Context = "4k-probe/details",
                             .OnChosen = onChosen,
                             .OnNotSeen = onNotSeen});
}

} // namespace ViviruZI::Application
