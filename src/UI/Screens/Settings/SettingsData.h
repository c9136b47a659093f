#pragma once

#include "UI/Cards/CardData.h"

#include <variant>
#include <vector>

namespace ViviruZI::UI {

struct UserCardData {
    std::string Name;
    std::string Email;
    /// The button then switches user instead of signing out.
    bool IsGroupDevice = false;
};

/// Offers a code with which to sign in elsewhere.
struct AnotherDeviceCardData {};

struct SharedDeviceData {
    std::string Description;
    std::string OrganizationName;
    std::string DeviceName;
    std::string SignInMode;
};

struct VideoQualityCardData {
    bool IsHigh = false;
};

struct LanguageCardData {
    std::string CurrentLanguageLabel;
};

struct PassthroughCardData {
    bool IsOn = false;
};

/// The choice between gaze and controller.
struct GazeCardData {
    bool UsesController = false;
};

struct StorageCardData {
    std::string Description;
    bool HasDownloads = false;
    bool CanDelete = false;
};

struct UnavailableScenariosCardData {
    std::string Description;
    bool CanDelete = false;
};

struct VoiceModelsCardData {};

struct VersionCardData {
    std::string Version;
    std::string BuildCode;
};

/// The record's type is the card's kind; a scenario card is the tutorial.
using SettingsCardData =
    std::variant<UserCardData, AnotherDeviceCardData, SharedDeviceData, VideoQualityCardData, LanguageCardData,
                 PassthroughCardData, GazeCardData, StorageCardData, UnavailableScenariosCardData, VoiceModelsCardData,
                 VersionCardData, ScenarioCardData>;

struct SettingsPanelData {
    std::string VersionText;
    std::vector<SettingsCardData> Cards;
};

struct SettingsActions {
    Action OnBack;
    Action OnEdit;
    Action OnSignOut;
    Action OnGetCode;
    /// True for high quality.
    Callback<bool> OnVideoQualityChanged;
    Action OnDeleteAllDownloads;
    Action OnDeleteUnavailable;
    Action OnDeleteVoiceModels;
    /// True for the controller, false for gaze.
    Callback<bool> OnGazeChanged;
    Callback<bool> OnPassthroughChanged;
    TextCallback OnTutorialClicked;
    Action OnChangeLanguage;
};

} // namespace ViviruZI::UI
