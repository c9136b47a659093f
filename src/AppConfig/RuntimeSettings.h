#pragma once

#include "AppConfig/DynamicColor.h"
#include "AppConfig/SettingsEnums.h"
#include "Data/Content/ContentEnums.h"

#include <string>
#include <vector>

namespace ViviruZI::AppConfig {

/// What sets one build of the player apart from another: its platform, credential, features and branding.
struct RuntimeSettings {
    /// The newest scenario format that this player can play.
    static constexpr int ScenarioVersionSupported = 8;

    std::string Version;
    std::string BuildNumber;
    std::string ApplicationName;
    /// Start-up sets this from the device that the player runs as.
    AppConfig::PlatformFamily PlatformFamily{};
    AppConfig::AccessType AccessType{};
    bool HasDemoAccess = false;
    /// The names of the features to start, in order.
    std::vector<std::string> Features;

    /// The address of the platform's GraphQL API.
    std::string ServerURL;
    /// The folder of the speech-model archives: an address, or a path on the server of `ServerURL`.
    std::string VoiceModelsURL;
    /// The application credential; empty when the build has none.
    std::string AppId;
    std::string AppSecret;
    std::string StreamKitEnterpriseAppId;
    /// The class streaming service's root; empty means beside the platform's API, under "/stream".
    std::string StreamKitServiceUrl;
    /// The avatar service's REST API, such as "https://host/v1"; empty means beside the platform's API, under
    /// "/avatar/v1".
    std::string AnamApiBase;
    /// Where crash reports go. Without it nothing leaves the machine.
    std::string CrashReportDsn;

    // The pages that texts link to.
    std::string TermsURL;
    std::string ProductWebsiteUrl;
    std::string WebPlayerURL;

    AppConfig::BrandingType BrandingType{};
    Theme ThemeTag{};
    DynamicColor PrimaryColor;
    DynamicColor SecondaryColor;
    DynamicColor WarningColor;
    // Pictures, for `Engine::Texture::FromAsset`: the name of an asset, or an absolute path.
    std::string LogoWithText;
    std::string Logo;
    std::string CoverImagePortrait;
    std::string CoverImageLandscape;
    std::string CoverImage3D;

    // These describe the build to its tooling; the player does not act on them.
    AppConfig::VRType VRType{};
    Data::MediaSize MediaSize = Data::MediaSize::Normal;
    bool ShowTutorial = false;
    bool LimitImageSize = false;
    int MaxThumbWidth = 0;
    DeviceFamilyType ForcedDeviceFamily{};
    bool OverrideSystemLanguage = false;
    std::string ForcedLanguage;

    static JsonMembers<RuntimeSettings> JsonTable();
};

} // namespace ViviruZI::AppConfig
