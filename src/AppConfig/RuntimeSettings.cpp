/*
 * Ties the fields of the settings to their names in the JSON file, as pairs of a text and a
 * pointer to member. The table says nothing of which members a file must have:
 * `RuntimeSettingsLoader::Load` checks that itself, looking up four of them by these same texts.
 */
#include "AppConfig/RuntimeSettings.h"

#include "Core/Json/Json.h"

namespace ViviruZI::AppConfig {

// `ScenarioVersionSupported` has no row, since it is a constant of the program and not a setting
// of the build.
JsonMembers<RuntimeSettings> RuntimeSettings::JsonTable()
{
    // The texts are the file's format and the pointers are the program's side, so a field can be
    // renamed in C++ without touching any settings file, while a changed text needs the files
    // changed too. The two need not match in case: "serverUrl" fills `ServerURL`. A new field
    // needs its row here as well as its declaration.
    return {
        {"version", &RuntimeSettings::Version},
        {"buildNumber", &RuntimeSettings::BuildNumber},
        {"applicationName", &RuntimeSettings::ApplicationName},
        {"platformFamily", &RuntimeSettings::PlatformFamily},
        {"accessType", &RuntimeSettings::AccessType},
        {"hasDemoAccess", &RuntimeSettings::HasDemoAccess},
        {"features", &RuntimeSettings::Features},
        {"serverUrl", &RuntimeSettings::ServerURL},
        {"voiceModelsUrl", &RuntimeSettings::VoiceModelsURL},
        {"appId", &RuntimeSettings::AppId},
        {"appSecret", &RuntimeSettings::AppSecret},
        {"streamKitEnterpriseAppId", &RuntimeSettings::StreamKitEnterpriseAppId},
        {"streamKitServiceUrl", &RuntimeSettings::StreamKitServiceUrl},
        {"anamApiBase", &RuntimeSettings::AnamApiBase},
        {"crashReportDsn", &RuntimeSettings::CrashReportDsn},
        {"termsUrl", &RuntimeSettings::TermsURL},
        {"productWebsiteUrl", &RuntimeSettings::ProductWebsiteUrl},
        {"webPlayerUrl", &RuntimeSettings::WebPlayerURL},
        {"brandingType", &RuntimeSettings::BrandingType},
        {"themeTag", &RuntimeSettings::ThemeTag},
        {"primaryColor", &RuntimeSettings::PrimaryColor},
        {"secondaryColor", &RuntimeSettings::SecondaryColor},
        {"warningColor", &RuntimeSettings::WarningColor},
        {"logoWithText", &RuntimeSettings::LogoWithText},
        {"logo", &RuntimeSettings::Logo},
        {"coverImagePortrait", &RuntimeSettings::CoverImagePortrait},
        {"coverImageLandscape", &RuntimeSettings::CoverImageLandscape},
        {"coverImage3D", &RuntimeSettings::CoverImage3D},
        {"vrType", &RuntimeSettings::VRType},
        {"mediaSize", &RuntimeSettings::MediaSize},
        {"showTutorial", &RuntimeSettings::ShowTutorial},
        {"limitImageSize", &RuntimeSettings::LimitImageSize},
        {"maxThumbWidth", &RuntimeSettings::MaxThumbWidth},
        {"forcedDeviceFamily", &RuntimeSettings::ForcedDeviceFamily},
        {"overrideSystemLanguage", &RuntimeSettings::OverrideSystemLanguage},
        {"forcedLanguage", &RuntimeSettings::ForcedLanguage},
    };
}

} // namespace ViviruZI::AppConfig
