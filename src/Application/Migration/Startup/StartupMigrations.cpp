/*
 * Runs the startup steps strictly one after another: internal leftovers, pending migrations,
 * manifest backfill, the search for scenarios in the internal store, and the shared device's code.
 * The leftovers come first so that the migrations already find the recovered files in the data
 * root. Each step's exceptions are caught separately, so the next step still runs.
 */
#include "Application/Migration/Startup/StartupMigrations.h"

#include "Application/LogCategories.h"
#include "Application/Migration/MigrationRunner.h"
#include "Application/Migration/Migrations/Migration001_V4ToV5.h"
#include "Application/Migration/Migrations/V4Data.h"
#include "Application/Migration/Startup/InternalStorageLeftovers.h"
#include "Application/Migration/VrLegacyMigrationService.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Preferences.h"
#include "Core/Text/Strings.h"
#include "Platform/Internal/Guarded.h"
#include "Utils/AppStorage.h"

namespace ViviruZI::Application {
namespace {

void BackfillManifests()
{
    const auto counts = Migration001_V4ToV5::MigrateScenarioManifests(Utils::AppStorage::Root());
    // Skipped manifests alone are not worth a line: 0 migrated, 5 skipped and 0 failed logs
    // nothing.
    if (counts.Migrated > 0 || counts.Failed > 0) {
        Log::Info(Logs::Plain, "ScenarioManifest backfill: migrated={} skipped={} failed={}", counts.Migrated,
                  counts.Skipped, counts.Failed);
    }
}

/// For a shared device whose code is in the preferences only, although its migration is recorded as done.
void RecoverSharedDeviceVerificationCode(const Platform::PlatformAdapters& adapters)
{
    const auto root = Utils::AppStorage::Root();
    const Platform::SealedFile file(adapters.FileSystem, adapters.Sealer,
                                    root / "DeviceRegistration" / "verificationCode.json");
    // Either file is enough to leave the preferences untouched, so a code that is already stored
    // is never overwritten from here.
    if (file.Exists() || Files::Exists(root / V4Data::CachedCodeFile))
        return;

    auto& preferences = Preferences::Current();
    // The first key in the array's order whose value is not blank after trimming wins. The others
    // are then deleted without being read.
    for (const char* key : V4Data::LegacyVerificationCodePrefsKeys) {
        const std::string code = Trim(preferences.GetString(key));
        if (code.empty())
            continue;

        // Written before the keys are deleted: if this throws, the preferences still hold the code
        // for the next start.
        file.Write(code);
        for (const char* legacyKey : V4Data::LegacyVerificationCodePrefsKeys)
            preferences.DeleteKey(legacyKey);
        preferences.Flush();
        Log::Info(Logs::Plain, "Recovered the shared-device verification code from the preference '{}' (one-shot)",
                  key);
        return;
    }
}

// Takes plain functions only. `RunPendingMigrations` has to be awaited, which is why it has a try
// block of its own.
void Guard(const char* failure, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        Platform::LogFailure(Logs::Plain, failure, error);
    }
}

} // namespace

Task<> RunStartupMigrationsAsync(Platform::PlatformAdapters adapters)
{
    // Needs no handler here, since `RecoverAsync` catches and logs its own exceptions.
    co_await InternalStorageLeftovers::RecoverAsync(adapters);
    try {
        co_await MigrationRunner::RunPendingMigrations(adapters);
    } catch (const std::exception& error) {
        Platform::LogFailure(Logs::Plain, "Exception during boot-time MigrationRunner.RunPendingMigrations", error);
    }
    Guard("Exception during scenario-manifest backfill", BackfillManifests);
    Guard("Exception during VrLegacyMigrationService.Initialize", VrLegacyMigrationService::Initialize);
    Guard("Exception during shared-device verificationCode recovery",
          [&] { RecoverSharedDeviceVerificationCode(adapters); });
}

} // namespace ViviruZI::Application
