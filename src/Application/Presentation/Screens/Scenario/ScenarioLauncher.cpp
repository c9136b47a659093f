/*
 * Prepares a run of the scenario step by step and pushes the player screen at the end.
 * LaunchPlayerAsync drives the helpers above it: it loads the authored scenario, checks and
 * converts it, adds logo and voice model, and bundles the settings into a PlaybackConfig. Each
 * step may wait for the network or for an answer from the trainee, so the screen's state is
 * checked again just before the push. Refusals come early, ahead of the voice questions and
 * downloads.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioLauncher.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Application/Presentation/Screens/Player/PlayerLaunchParams.h"
#include "Application/Presentation/Services/ImageCache.h"
#include "Application/Presentation/Services/MicrophoneAccess.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Core/Log.h"
#include "Data/Content/ScenarioCompatibility.h"
#include "Data/Conversion/ScenarioConverter.h"
#include "Data/Lookup/NuvaroConstants.h"
#include "Data/Lookup/VideoExtensions.h"
#include "Data/Services/IVoiceModelStore.h"
#include "Localization/L.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDownloadService.h"
#include "Platform/SessionState.h"
#include "Player/Controllers/Playability.h"
#include "UI/Popups/LoadingPopup.h"
#include "Utils/DeviceDetect.h"
#include "XR/Input/InputModeService.h"

namespace ViviruZI::Application {
namespace {

using Scenario = std::shared_ptr<ScenarioOnScreen>;
using Path = std::filesystem::path;

// Outside VR it is always touch. In VR the input mode in effect at the time of the call decides,
// so the answer can differ between two calls in one launch.
EventControl CurrentControl()
{
    if (!Utils::DeviceDetect::IsVR())
        return EventControl::Touch;
    return XR::InputModeService::EffectiveUseController() ? EventControl::Controller : EventControl::Gaze;
}

/// The test tools cannot be worked by gaze.
Task<bool> AcceptsGazeTestingAsync(Scenario scenario)
{
    // Only a testing scenario worked by gaze raises the question. The answer decides whether the
    // launch goes on.
    if (!scenario->Key.Testing || CurrentControl() != EventControl::Gaze)
        co_return true;
    scenario->Deps().Haptics->PlayWarning();
    co_return co_await scenario->Showing->AskAsync({.Title = L::ScenarioDetails_Message_TestingNotAvailable(),
                                                    .ActionText = L::ScenarioDetails_Button_TestingNotAvailable(),
                                                    .ActionColor = UI::BrandColors::Primary,
                                                    .CancelText = L::SharedDeviceWaiting_Button_Cancel()});
}

Task<std::optional<ScenarioData>> LoadAuthoredAsync(Scenario scenario)
{
    const auto& showing = *scenario->Showing;
    // The copy on the device comes first, so a downloaded scenario can start without fetching its
    // data. A failed load is not an error here but leads to the fetch, and only when that fails
    // too is there no result.
    auto local = co_await showing.Await(scenario->Downloads().LoadLocalScenarioAsync(scenario->Key, showing.Token()));
    if (local.IsSuccess)
        co_return std::move(local.Value);
    co_return co_await scenario->FetchScenarioDataAsync(showing.Token());
}

bool CheckVersion(ScenarioOnScreen& scenario, const ScenarioData& authored)
{
    constexpr int Supported = AppConfig::RuntimeSettings::ScenarioVersionSupported;
    // The constructor of ScenarioOnScreen judged the summary's version. This judges the one in the
    // full scenario and overwrites that verdict, so that the next refresh of the download state
    // disables the button and shows the matching notice.
    scenario.IsVersionSupported = ScenarioCompatibility::IsSupported(authored.MinimalVersion, Supported);
    if (!scenario.IsVersionSupported) {
        Log::Warning(Logs::ScenarioDetails,
                     "launch refused after loading the full scenario — needs version {}, this build "
                     "supports {}",
                     authored.MinimalVersion, Supported);
    }
    return scenario.IsVersionSupported;
}

std::string ThemeColor(const ClientData& client, const AppConfig::RuntimeSettings& settings)
{
    // The client's colour is used as it stands. Without one, the app's own is written as two hex
    // digits per channel: 255, 10, 0 becomes #FF0A00.
    const auto own = Engine::Color32::From(settings.PrimaryColor.DefaultColor);
    return client.PrimaryColor.empty() ? fmt::format("#{:02X}{:02X}{:02X}", own.R, own.G, own.B) : client.PrimaryColor;
}

/// Empty when the logo cannot be had.
Task<Path> FetchNadirLogoAsync(Scenario scenario, std::string url)
{
    const auto key = ImageCache::ComputeHash(url);
    // The player needs a file, not a loaded picture, so the logo counts only if it also lies in
    // the image cache under the hash of its address.
    const auto logo = co_await scenario->Showing->Await(scenario->Deps().ImageCache->GetAsync(url));
    co_return logo && scenario->Downloads().IsImageCached(key) ? scenario->Downloads().GetImagePath(key) : Path();
}

Task<> ShowVoiceNoticeAsync(Scenario scenario, std::string body)
{
    // There is no cancel text and the answer is ignored: the notice informs, and the launch
    // continues after it.
    co_await scenario->Showing->AskAsync({.Title = L::ScenarioDetails_Title_VoiceControlNotAvailable(),
                                          .Body = body,
                                          .ActionText = L::ScenarioDetails_Button_VoiceControlNotAvailableConfirm(),
                                          .ActionColor = UI::BrandColors::Primary});
}

Task<> DownloadVoiceModelAsync(Scenario scenario, std::string locale)
{
    auto& showing = *scenario->Showing;
    const auto popup = std::make_shared<UI::LoadingPopup>(L::ScenarioDetails_Title_VoiceControlDownload(),
                                                          L::ScenarioDetails_Message_VoiceControlDownload());
    showing.Open(popup);
    try {
        co_await showing.Await(showing.Deps.Platform->VoiceModels()->EnsureModelAsync(locale, showing.Token()));
    } catch (const std::exception& error) {
        // A cancelled showing must end the launch, so it is thrown onwards here. Any other failure
        // is only logged, and the run can still go ahead without voice control.
        showing.Token().ThrowIfCancellationRequested();
        Log::Warning(Logs::Voice, "model download at play failed: {}", error.what());
    }
    // Reached after a success and after a logged failure alike, so the popup does not stay open
    // over the screen when the model could not be had.
    popup->Remove();
    if (const auto navigator = showing.Deps.Navigator.lock())
        navigator->ReleasePopupHost();
}

/// The folder of the speech model; nothing when the run goes without voice control after all.
Task<std::optional<Path>> PrepareVoiceModelAsync(Scenario scenario, std::string locale)
{
    const auto models = scenario->Deps().Platform->VoiceModels();
    // Test mode goes without voice control even when a model is present, so this comes before any
    // look at the models.
    if (scenario->Key.Testing) {
        co_await ShowVoiceNoticeAsync(scenario, L::ScenarioDetails_Message_VoiceControlTestMode());
        co_return std::nullopt;
    }
    if (!models->GetModelPath(locale)) {
        if (scenario->IsOnline())
            co_await DownloadVoiceModelAsync(scenario, locale);
        else
            co_await ShowVoiceNoticeAsync(scenario, L::ScenarioDetails_Message_VoiceControlNotAvailable());
    }
    // Asked again instead of trusting the download: if it failed or the device was offline, there
    // is still no path, and that is what switches voice control off.
    co_return models->GetModelPath(locale);
}

PlaybackConfig BuildConfig(const ScenarioOnScreen& scenario, const ScenarioData& authored, const ClientData& client,
                           const std::optional<Path>& voiceModel)
{
    const auto& user = scenario.Deps().Platform->Session()->User();
    const auto& voiceError = L::ScenarioHud_Message_VoiceControlError;
    // The presence of voiceModel alone decides about voice control, so the flag and the path
    // cannot disagree. The error text follows the scenario's locale when voice control is on and a
    // locale is named, because it belongs to that run and not to the app's menus.
    return {.Mode = Utils::DeviceDetect::IsVR() ? EventMode::Vr : EventMode::TwoD,
            .Quality = ToEventQuality(scenario.GetEffectiveQuality()),
            .Control = CurrentControl(),
            .UserId = user ? user->Id : "",
            .ClientId = IdOf(authored.Client),
            .BuyingClientId = IdOf(authored.BuyingClient),
            .MpcGazeArrows = CurrentControl() == EventControl::Gaze &&
                             ClientExtensions::HasFeature(client, NuvaroConstants::FeatureMpcArrows),
            .VoiceControlActive = voiceModel.has_value(),
            .VoiceModelPath = voiceModel.value_or(Path()),
            .VoiceErrorText = voiceModel && !authored.Locale.empty()
                                  ? Localization::Translate(voiceError.Key, authored.Locale)
                                  : voiceError(),
            .Locale = authored.Locale};
}

} // namespace

Task<std::string> LaunchPlayerAsync(Scenario scenario)
{
    const auto& deps = scenario->Deps();
    // Asked before anything is loaded, so that declining costs no wait.
    if (!co_await AcceptsGazeTestingAsync(scenario))
        co_return "";
    const auto authored = co_await LoadAuthoredAsync(scenario);
    if (!authored || !CheckVersion(*scenario, *authored))
        co_return "";

    // The logo, theme colour and feature flags come from the client's entry in the catalogue. If
    // there is no catalogue or no such entry, an empty client stands in, and ThemeColor then falls
    // back to the app's colour.
    const auto catalogue = deps.Platform->Content()->CurrentContent();
    const auto* listedClient = catalogue ? FindClient(*catalogue, authored->Client) : nullptr;
    const auto client = listedClient ? *listedClient : ClientData();
    const auto playback = std::make_shared<PlaybackScenario>(ScenarioConverter::Convert(
        *authored, scenario->GetEffectiveQuality(), ThemeColor(client, *deps.RuntimeSettings)));
    // A run that reaches a scene which is not there would show nothing but the control bar.
    if (const auto missing = Player::FindMissingScene(*playback)) {
        Log::Warning(Logs::ScenarioDetails, "launch refused — scenario {} cannot be played: {}", authored->Id,
                     *missing);
        co_return L::ScenarioDetails_Message_NotificationNotPlayable();
    }
    // Set after the conversion, which is given only the scenario, the quality and the colour and
    // so cannot know the folder on this device.
    playback->MediaFolderPath = scenario->Downloads().GetScenarioMediaPath(scenario->Key);
    if (!playback->HideNadir)
        playback->NadirLogoPath = co_await FetchNadirLogoAsync(scenario, client.LogoVrUrl);

    std::optional<Path> voiceModel;
    // Both the scenario and the trainee's preference must want voice control; an unset flag in the
    // scenario counts as no. Otherwise voiceModel stays empty and the run has none.
    if (authored->VoiceEnabled.value_or(false) && deps.UserPreferences->VoiceControlEnabled()) {
        // Refusing the microphone ends the launch, whereas a missing model only turns voice
        // control off. Test mode skips the request, since PrepareVoiceModelAsync gives it no model
        // anyway.
        if (!scenario->Key.Testing && !co_await scenario->Showing->Await(MicrophoneAccess::RequestAsync()))
            co_return "";
        voiceModel = co_await PrepareVoiceModelAsync(scenario, authored->Locale);
    }

    // The screen is no longer current from the moment it starts to leave, well before it is hidden.
    const auto navigator = deps.Navigator.lock();
    // The waits above give the trainee time to go elsewhere, and a push would then open the player
    // over another screen. All three conditions are tested with no wait before the push, so they
    // still hold when it happens.
    if (navigator && !scenario->Showing->HasEnded() && navigator->CurrentScreen() == AppScreen::ScenarioDetails) {
        navigator->Push(AppScreen::Player,
                        PlayerLaunchParams{playback, BuildConfig(*scenario, *authored, client, voiceModel),
                                           scenario->Summary.Highscore});
    }
    co_return "";
}

} // namespace ViviruZI::Application
