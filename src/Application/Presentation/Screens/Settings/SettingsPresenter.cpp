/*
 * Runs the settings screen: it shows the cards from BuildSettingsContent and carries out what the
 * user does on them. OnShow binds the panel's actions to the methods below, subscribes to
 * download, content and device changes, and then fills the panel. A handler writes a preference or
 * deletes data, and BuildAndSetData reads everything afresh where the cards must follow. The gaze,
 * passthrough and quality handlers do not rebuild the panel. Deletions, and signing out unless the
 * device is registered to a group, wait for a confirmation.
 */
#include "Application/Presentation/Screens/Settings/SettingsPresenter.h"

#include "Application/LogCategories.h"
#include "Application/Migration/VrLegacyMigrationService.h"
#include "Application/Presentation/Screens/Common/AnotherDeviceHandOff.h"
#include "Application/Presentation/Screens/Common/QualityProbe.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Screens/Settings/SettingsContent.h"
#include "Application/Presentation/Screens/Settings/StoredScenarios.h"
#include "Application/Presentation/Screens/SignIn/EndSessionFlow.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Core/Log.h"
#include "Data/Services/IVoiceModelStore.h"
#include "Localization/L.h"
#include "Localization/LocalizationManager.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IDownloadService.h"
#include "UI/Popups/SelectorPopup.h"
#include "Utils/LocalPrefs.h"

namespace ViviruZI::Application {
namespace {
using Localization::LocalizationManager;
namespace Prefs = Utils::LocalPrefs::Variables;
} // namespace

void SettingsPresenter::OnShow()
{
    BuildPanel(UI::ScreenLayout::Settings,
               UI::SettingsPanel::Actions{
                   .OnBack = Back(),
                   .OnEdit = Opening(AppScreen::EditProfile),
                   .OnSignOut = [this] { SignOutAsync().Forget(); },
                   .OnGetCode = [this] { ShowAnotherDeviceCode(_showing, Logs::SettingsPresenter); },
                   .OnVideoQualityChanged = [this](bool isHigh) { OnVideoQualityChanged(isHigh); },
                   .OnDeleteAllDownloads =
                       [this] {
                           Showing::Run(DeleteAllDownloadsAsync(), Logs::SettingsPresenter,
                                        "Delete all downloads failed — ")
                               .Forget();
                       },
                   .OnDeleteUnavailable =
                       [this] {
                           Showing::Run(DeleteUnavailableAsync(), Logs::SettingsPresenter,
                                        "Delete unavailable scenarios failed — ")
                               .Forget();
                       },
                   .OnDeleteVoiceModels = [this] { DeleteVoiceModelsAsync().Forget(); },
                   .OnGazeChanged = [this](bool controllerSelected) { OnGazeChanged(controllerSelected); },
                   .OnPassthroughChanged = [this](bool enabled) { OnPassthroughChanged(enabled); },
                   .OnChangeLanguage = [this] { OnChangeLanguage(); },
               });

    // Rebuilding takes the cards from under a finger or a gaze, so it is kept for changes that they show.
    const auto& platform = *_deps.Platform;
    // Events with status Downloading do not rebuild; the other states can alter which scenarios
    // count as stored, and with them the storage cards.
    _showing->Listen(platform.Downloads()->OnDownloadStateChanged, [this](const Platform::DownloadQueueEvent& change) {
        if (change.Status != DownloadStatus::Downloading)
            BuildAndSetData();
    });
    _showing->Listen(platform.Content()->ContentUpdated, [this] { BuildAndSetData(); });
    // Keeps the last seen record in shared state, as the lambda's own captures are const. It
    // starts with the record current at subscription.
    _showing->Listen(platform.Device()->DeviceUpdated, [this, shown = std::make_shared<std::optional<DeviceData>>(
                                                                  DeviceRecord(platform))](const DeviceData& device) {
        // Stores the new record and compares the old one with it in one step, so an update that
        // repeats the same data leaves the cards alone.
        if (std::exchange(*shown, device) != device)
            BuildAndSetData();
    });
    BuildAndSetData();
}

void SettingsPresenter::BuildAndSetData()
{
    _panel->SetData(BuildSettingsContent(_deps));
}

Task<> SettingsPresenter::SignOutAsync()
{
    // A group device signs out at once with a light haptic; elsewhere a refusal ends the coroutine
    // before SignOutFlow runs.
    if (_deps.Platform->Device()->CurrentRegistration() == DeviceRegistration::RegisteredGroup)
        _deps.Haptics->PlayLight();
    else if (!co_await _showing->ConfirmAsync(
                 {.Title = L::Settings_Message_SignOutConfirm(), .ActionText = L::Settings_Button_UserSignOut()}))
        co_return;
    co_await SignOutFlow::RunAsync(_deps);
}

void SettingsPresenter::OnVideoQualityChanged(bool isHigh)
{
    _deps.Haptics->PlayRigid();
    const auto preferences = _deps.UserPreferences;
    // Only a change from normal to high goes through the probe. Switching to normal, or to high
    // when high is already stored, is saved at once.
    if (!isHigh || preferences->Quality() == MediaSize::High)
        return preferences->SetQuality(isHigh ? MediaSize::High : MediaSize::Normal);

    QualityProbe::ShowPopup(*_showing,
                            {.HighOption = {L::VideoQualityPopup_Label_SelectionHighQuality()},
                             .MediumOption = {L::VideoQualityPopup_Label_SelectionNormalQuality()}},
                            {.Presenter = Logs::SettingsPresenter,
                             .Context = "4k-probe/settings",
                             .TestOnly = true,
                             .OnChosen = [preferences](MediaSize quality) { preferences->SetQuality(quality); },
                             .OnClosed =
                                 [preferences, panel = std::weak_ptr(_panel)] {
                                     // Sets the switch to the stored quality, which is still the
                                     // old one if OnChosen never ran. The weak pointer covers a
                                     // panel that has gone by then.
                                     if (const auto shown = panel.lock())
                                         shown->SetVideoQuality(preferences->Quality() == MediaSize::High);
                                 }});
}

void SettingsPresenter::OnChangeLanguage()
{
    auto languages = LocalizationManager::GetCurrentLanguageItems();
    // Sorted before the options are built, so that option and language share an index; the
    // callback's copy of the list relies on it.
    std::ranges::sort(languages, {}, &Localization::LanguageItem::Id);
    UI::SelectorPopupData choice{.Title = L::LanguageSelectionPopup_Title(), .SelectedIndex = 0};
    for (const auto& language : languages) {
        // Tested before the push, so the size is the index this option will get: with two options
        // listed, the third language gets 2. If no id matches, 0 stays selected.
        if (language.Id == Prefs::ApplicationLanguage.Get())
            choice.SelectedIndex = static_cast<int>(choice.Options.size());
        const bool followsDevice = language.Id == LocalizationManager::IdDeviceLanguage;
        choice.Options.push_back(followsDevice ? L::Settings_Label_DeviceLanguage()
                                               : Localization::Translate(language.LocalizationKey));
    }
    _showing->Choose(choice, [this, languages](size_t index) {
        // The preference is stored before the switch, which takes no id, and the rebuild comes
        // last so that the cards are made after the change.
        Prefs::ApplicationLanguage.Set(languages[index].Id);
        LocalizationManager::ChangeCurrentLanguageToUserDefined();
        BuildAndSetData();
    });
}

void SettingsPresenter::OnGazeChanged(bool controllerSelected)
{
    _deps.Haptics->PlayRigid();
    // Stored as 1 or 0; the gaze card takes exactly 1 to mean the controller.
    Prefs::UseController.Set(controllerSelected ? 1 : 0);
    Log::Info(Logs::SettingsPresenter, "InputMode {}", controllerSelected ? "Controller" : "Gaze");
}

void SettingsPresenter::OnPassthroughChanged(bool enabled)
{
    // The navigator is held weakly; if it has gone, the preference is still stored.
    if (const auto navigator = _deps.Navigator.lock())
        navigator->SwitchPassthrough(enabled);
    _deps.Haptics->PlayRigid();
    Prefs::PassthroughIsActive.Set(enabled);
    Log::Info(Logs::SettingsPresenter, "Passthrough {}", enabled ? "ON" : "OFF");
}

Task<> SettingsPresenter::DeleteAllDownloadsAsync()
{
    if (!co_await _showing->ConfirmAsync(
            {.Title = L::Settings_Message_StorageConfirm(), .ActionText = L::Settings_Button_StorageDelete()}))
        co_return;
    // The older store is wiped first, so that StoredScenarios::All, called afterwards, lists what
    // is left. Queued downloads are not in that list, so they are not deleted here.
    VrLegacyMigrationService::WipeInternalStore();
    co_await _showing->Await(
        DeleteStoredScenariosAsync(_deps.Platform, StoredScenarios::All(*_deps.Platform), _showing->Token()));
    BuildAndSetData();
}

Task<> SettingsPresenter::DeleteUnavailableAsync()
{
    if (!co_await _showing->ConfirmAsync({.Title = L::Settings_Message_UnavailableScenariosConfirm(),
                                          .ActionText = L::Settings_Button_UnavailableScenarios()}))
        co_return;
    // The list is made after the confirmation, from the catalogue of that moment, not from the one
    // the card was drawn with.
    co_await _showing->Await(
        DeleteStoredScenariosAsync(_deps.Platform, StoredScenarios::Unavailable(*_deps.Platform), _showing->Token()));
    BuildAndSetData();
}

Task<> SettingsPresenter::DeleteVoiceModelsAsync()
{
    if (!co_await _showing->ConfirmAsync({.Title = L::Settings_Message_VoiceControlModelsConfirmDelete(),
                                          .ActionText = L::Settings_Button_VoiceControlModelsConfirmDelete()}))
        co_return;
    _deps.Platform->VoiceModels()->DeleteAllModels();
    // The rebuild asks AnyModelsPresent again, which decides whether the card is still shown.
    BuildAndSetData();
}

} // namespace ViviruZI::Application
