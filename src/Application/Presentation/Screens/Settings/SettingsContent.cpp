/*
 * Turns the present state of the session, device, preferences and storage into one list of cards
 * for the settings panel. BuildSettingsContent passes the list by reference through the account,
 * preference and storage helpers, which append the cards whose conditions hold. The order of these
 * calls is the order of the list. No result is kept here between calls, so a caller gets new
 * figures by building again.
 */
#include "Application/Presentation/Screens/Settings/SettingsContent.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/Migration/VrLegacyMigrationService.h"
#include "Application/Presentation/Screens/Common/DownloadSizes.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Screens/Settings/StoredScenarios.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Data/Services/IVoiceModelStore.h"
#include "Localization/L.h"
#include "Localization/LocalizationManager.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/SessionState.h"
#include "Utils/DeviceDetect.h"
#include "Utils/LocalPrefs.h"
#include "Utils/VideoDecoderCapability.h"
#include "XR/Platform/XRPlatformRegistry.h"

namespace ViviruZI::Application {
namespace {

using Cards = std::vector<UI::SettingsCardData>;
using Platform::PlatformClient;
using Utils::DeviceDetect::IsVR;
namespace Prefs = Utils::LocalPrefs::Variables;

// Expects a registered device: a registration other than trainee or anonymous is labelled Group,
// so AddAccountCards rules out Unregistered first.
UI::SharedDeviceData DescribeSharedDevice(const DeviceData& device)
{
    const auto orUnknown = [](const std::string& name) { return name.empty() ? "Unknown" : name; };
    const char* mode = device.Registration == DeviceRegistration::RegisteredTrainee     ? "Trainee"
                       : device.Registration == DeviceRegistration::RegisteredAnonymous ? "Anonymous"
                                                                                        : "Group";
    UI::SharedDeviceData card{"", orUnknown(device.ClientName), orUnknown(device.Name), mode};
    // The card shows the three as fields of their own, so only the opening sentence is wanted.
    const auto text = L::Settings_Message_SharedDevice(card.OrganizationName, card.DeviceName, card.SignInMode);
    // Without a break tag, find gives npos and substr keeps the whole text.
    card.Description = text.substr(0, text.find("<br>"));
    return card;
}

std::string CurrentLanguageLabel()
{
    const auto id = Prefs::ApplicationLanguage.Get();
    const auto item = Localization::LocalizationManager::GetLanguageItemFromId(id);
    // The lookup may answer with an item of another id; the label then falls back to English.
    return item.Id == id ? Localization::Translate(item.LocalizationKey) : L::Settings_Label_English();
}

void AddAccountCards(Cards& cards, const PlatformClient& platform)
{
    // The session check has to come first, as the user is dereferenced without a test of its own.
    if (IsPersonalSession(platform)) {
        const auto& user = *platform.Session()->User();
        cards.push_back(
            UI::UserCardData{FullName(user), user.Email,
                             platform.Device()->CurrentRegistration() == DeviceRegistration::RegisteredGroup});
    }
    if (RegistrationOf(platform) != DeviceRegistration::Unregistered)
        cards.push_back(DescribeSharedDevice(*DeviceRecord(platform)));
    if (CanPlayOnAnotherDevice(platform) && !IsVR())
        cards.push_back(UI::AnotherDeviceCardData{});
}

void AddPreferenceCards(Cards& cards, const PresenterDependencies& deps)
{
    if (!IsVR() && !Utils::VideoDecoderCapability::ShouldForceNormalQuality())
        cards.push_back(UI::VideoQualityCardData{deps.UserPreferences->Quality() == MediaSize::High});
    cards.push_back(UI::LanguageCardData{CurrentLanguageLabel()});
    // The cards below are for the VR family only, which the runtime settings decide here, not
    // IsVR.
    if (deps.RuntimeSettings->PlatformFamily != AppConfig::PlatformFamily::VR)
        return;
    // Without a current headset, or with one that lacks passthrough, the card is left out.
    if (const auto headset = XR::XRPlatformRegistry::Current(); headset && headset->IsPassthroughSupported())
        cards.push_back(UI::PassthroughCardData{Prefs::PassthroughIsActive.Get()});
    cards.push_back(UI::GazeCardData{Prefs::UseController.Get() == 1});
}

void AddStorageCards(Cards& cards, const PlatformClient& platform)
{
    const bool canDelete = CanDeleteDownloads(platform);
    const auto describe = [&](const auto& text, const StoredScenarios& stored) {
        return text(std::to_string(stored.Count()), FormatBytes(stored.Bytes(platform)));
    };
    if (const auto all = StoredScenarios::All(platform); all.Count() > 0) {
        // The older version's store counts whole, as deleting all downloads wipes it whole.
        const StoredScenarios downloads{all.Downloads, {}};
        // The legacy keys were dropped from downloads above because PendingCount adds them here.
        // With 3 downloads and 2 pending scenarios the card says 5; starting from all.Count(),
        // with a key for each pending one, would give 7.
        const auto count = downloads.Count() + static_cast<std::size_t>(VrLegacyMigrationService::PendingCount());
        const double bytes =
            downloads.Bytes(platform) + static_cast<double>(VrLegacyMigrationService::PendingSizeBytes());
        cards.push_back(UI::StorageCardData{L::Settings_Message_Storage(std::to_string(count), FormatBytes(bytes)),
                                            true, canDelete});
    } else {
        // Storage keeps its card with nothing stored; the text and the flag change.
        cards.push_back(UI::StorageCardData{L::Settings_Message_StorageNoScenarios(), false, canDelete});
    }
    // These downloads are also part of the storage total, so the figures of the two cards overlap.
    if (const auto unavailable = StoredScenarios::Unavailable(platform); unavailable.Count() > 0)
        cards.push_back(UI::UnavailableScenariosCardData{
            describe(L::Settings_Message_UnavailableScenarios, unavailable), canDelete});
    if (platform.VoiceModels()->AnyModelsPresent())
        cards.push_back(UI::VoiceModelsCardData{});
}

} // namespace

UI::SettingsPanelData BuildSettingsContent(const PresenterDependencies& deps)
{
    const auto& settings = *deps.RuntimeSettings;
    UI::SettingsPanelData data{.VersionText = "Version " + settings.Version};
    AddAccountCards(data.Cards, *deps.Platform);
    AddPreferenceCards(data.Cards, deps);
    AddStorageCards(data.Cards, *deps.Platform);
    // Build number 120 with supported scenario version 7 is shown as "120 (7)".
    data.Cards.push_back(UI::VersionCardData{
        settings.Version, fmt::format("{} ({})", settings.BuildNumber, settings.ScenarioVersionSupported)});
    return data;
}

} // namespace ViviruZI::Application
