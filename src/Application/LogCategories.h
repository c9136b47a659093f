/*
 * Gathers the log categories of the application layer in one namespace: some taken over from the
 * core, the others defined here. Callers pass such a constant with each log call, as in
 * `Logs::DeepLink`. The constants are inline, so every file that includes this header shares the
 * same objects. The breadcrumb filter compares categories and shuts out only the memory figures,
 * so lines under the names defined here can end up in a crash report from info level upwards.
 */
#pragma once

#include "Core/LogCategories.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::Application::Logs {

using Core::Logs::Anam;
using Core::Logs::Installer;
using Core::Logs::Microphone;
using Core::Logs::Player;
using Core::Logs::Remote;
/// The classroom's commands as the shell carries them out: parts of the classroom's lines.
inline constexpr Log::Category RemoteAppPresenter{"Remote", "AppPresenter"};
// The two-part form keeps the line under "Remote" while naming the command it belongs to.
inline constexpr Log::Category RemoteStartScenario{"Remote", "StartScenario"};
using Core::Logs::Roleplay;
using Core::Logs::VideoDiag;
using Core::Logs::Voice;
// The second argument sets how the tag is treated, category by category. Where it is missing, as
// for `AppPresenter`, the default of `Log::Category` applies, so a new presenter has to state
// `Labelled` to match this one.
inline constexpr Log::Category AcceptTermsPresenter{"AcceptTermsPresenter", Log::Category::Tag::Labelled};
inline constexpr Log::Category AppPresenter{"AppPresenter"};
inline constexpr Log::Category Bootstrap{"Bootstrap"};
inline constexpr Log::Category Catalogue{"Catalogue"};
inline constexpr Log::Category CourseDetailsPresenter{"CourseDetailsPresenter", Log::Category::Tag::Labelled};
// For the reporter's own troubles in sending. Lines under it should stay below error level, or
// each failed report would give rise to another.
inline constexpr Log::Category CrashReport{"CrashReport"};
// Carries the steps and failures of signing in with a link, apart from a scenario that is not
// found, which `DeepLinkSignIn` logs under `Plain`.
inline constexpr Log::Category DeepLink{"DeepLink"};
inline constexpr Log::Category DemoPresenter{"DemoPresenter", Log::Category::Tag::Labelled};
// The text is what identifies the category in the log, and it need not match the constant: this
// one, `Nav` and `Screen` are written in lower case.
inline constexpr Log::Category Download{"download"};
inline constexpr Log::Category EditProfilePresenter{"EditProfilePresenter", Log::Category::Tag::Labelled};
inline constexpr Log::Category FadeOverlay{"FadeOverlay"};
inline constexpr Log::Category FillCodePresenter{"FillCodePresenter", Log::Category::Tag::Labelled};
inline constexpr Log::Category FillEmailPresenter{"FillEmailPresenter", Log::Category::Tag::Labelled};
inline constexpr Log::Category HomePresenter{"HomePresenter", Log::Category::Tag::Labelled};
inline constexpr Log::Category ImageCache{"ImageCache", Log::Category::Tag::Labelled};
inline constexpr Log::Category LocalHighscoreHandler{"LocalHighscoreHandler"};
inline constexpr Log::Category LegacyVRDataMover{"LegacyVRDataMover"};
inline constexpr Log::Category Migration{"Migration"};
inline constexpr Log::Category MigrationOverlay{"MigrationOverlay"};
// A category in its own right and not a part of `Migration`, since it is built from a single name.
inline constexpr Log::Category Migration001{"Migration001"};
inline constexpr Log::Category MobileLegacyDataMover{"MobileLegacyDataMover"};
inline constexpr Log::Category MobileMigrationOverlay{"MobileMigrationOverlay"};
inline constexpr Log::Category Nav{"nav"};
inline constexpr Log::Category PlayerPresenter{"PlayerPresenter"};
// Distinct from `ScenarioDetailsPresenter` below in both name and tag, so the two are not
// interchangeable.
inline constexpr Log::Category ScenarioDetails{"ScenarioDetails"};
inline constexpr Log::Category ScenarioDetailsPresenter{"ScenarioDetailsPresenter", Log::Category::Tag::Labelled};
inline constexpr Log::Category ScenarioLanguagePrefs{"ScenarioLanguagePrefs"};
inline constexpr Log::Category Screen{"screen"};
inline constexpr Log::Category ScreenAssetsConfig{"ScreenAssetsConfig", Log::Category::Tag::Labelled};
inline constexpr Log::Category SDKEventRouter{"SDKEventRouter", Log::Category::Tag::Labelled};
inline constexpr Log::Category SettingsPresenter{"SettingsPresenter", Log::Category::Tag::Labelled};
inline constexpr Log::Category SharedDeviceGroupPresenter{"SharedDeviceGroupPresenter", Log::Category::Tag::Labelled};
inline constexpr Log::Category SharedDeviceSuccessPresenter{"SharedDeviceSuccessPresenter",
                                                            Log::Category::Tag::Labelled};
inline constexpr Log::Category Storage{"Storage"};
inline constexpr Log::Category VrLegacyMigration{"VrLegacyMigration"};
inline constexpr Log::Category WelcomePresenter{"WelcomePresenter", Log::Category::Tag::Labelled};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"Application", Log::Category::Tag::Hidden};

} // namespace ViviruZI::Application::Logs
