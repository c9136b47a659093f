/*
 * Lays out the folders under the data root and spreads the work over four stores: scenarios,
 * cache, registration and the attempt queue. After construction, nearly every method hands its
 * arguments to one store and returns that store's result or task unchanged. The exception is the
 * clearing of the cache, which has to involve three stores, because older copies of the
 * verification code and of the queue may still lie in `Cache/`. Those are rescued first, and their
 * names are spared by the clearing.
 */
#include "Platform/Internal/StorageService.h"

#include "Core/Log.h"
#include "Core/Required.h"
#include "Platform/Internal/Storage/AttemptQueueFile.h"
#include "Platform/Internal/Storage/CacheStore.h"
#include "Platform/Internal/Storage/RegistrationStore.h"
#include "Platform/Internal/Storage/ScenarioStore.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

// The queue has this name in both places, `PendingEvents/` and `Cache/`, and `ClearCache` spares
// it by the same constant.
constexpr const char* PendingAttemptsFileName = "pending_attempts.json";
constexpr const char* LegacyCodeFileName = "verificationCode.json";

} // namespace

// Both arguments are checked before the first folder is made, so a missing one leaves nothing
// behind on disk.
StorageService::StorageService(std::shared_ptr<IFileSystem> fileSystem, const Path& basePath,
                               std::shared_ptr<Sealer> sealer)
{
    Required(fileSystem, "fileSystem");
    Required(sealer, "sealer");

    const Path scenarios = basePath / "Scenarios";
    const Path cache = basePath / "Cache";
    const Path registration = basePath / "DeviceRegistration";
    const Path events = basePath / "PendingEvents";
    for (const Path& folder : {scenarios, cache / "Images", registration, events})
        fileSystem->CreateDirectory(folder);

    // What cannot be unsealed stays out of `Cache/`, which is emptied at times.
    const auto sealed = [&](const Path& file, const Path& asideFolder) {
        // The lambda captures by reference, which holds because it is called only inside this
        // constructor; the `SealedFile` it returns gets its own copies of the pointers.
        return SealedFile(fileSystem, sealer, file, asideFolder);
    };
    // The header only declares the store types. `shared_ptr` remembers how to destroy them from
    // here, where they are complete; a `unique_ptr` would need a destructor defined in this file.
    _scenarios = std::make_shared<ScenarioStore>(fileSystem, scenarios);
    _cache = std::make_shared<CacheStore>(fileSystem, cache);
    // The code's older file is read from `Cache/`, but if it cannot be unsealed it goes to
    // `DeviceRegistration/`, where clearing the cache does not reach it.
    _registration = std::make_shared<RegistrationStore>(fileSystem, sealer, registration,
                                                        sealed(cache / LegacyCodeFileName, registration));
    // The first file is the queue's present place and the second its older one. Both set aside
    // into `PendingEvents/`, so unreadable queues gather in one folder whichever place they came
    // from.
    _attempts = std::make_shared<AttemptQueueFile>(sealed(events / PendingAttemptsFileName, events),
                                                   sealed(cache / PendingAttemptsFileName, events));
    // Done before the constructor returns, so no caller can load or save the queue ahead of it.
    _attempts->TakeOverFormerMark();
}

void StorageService::ClearCache()
{
    // The two rescues share one `try`: if the attempts fail, the code's rescue is not tried in
    // this call. Neither file is lost by that, since both names are spared below, and the next
    // clearing tries again.
    try {
        _attempts->RescueLegacyFile();
        _registration->RescueLegacyFile();
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "A legacy file stays in Cache/ for now: {}", error.what());
    }
    // The names are spared whether or not the rescue worked. This stands outside the `try`, so a
    // failure to clear reaches the caller.
    _cache->Clear({PendingAttemptsFileName, LegacyCodeFileName});
}

Task<void> StorageService::SaveScenarioJsonAsync(ScenarioKey key, std::string json, CancellationToken ct)
{
    // Key and text are moved into the store's task, so the caller need not keep them alive while
    // it runs. The other methods that take their arguments by value do the same.
    return _scenarios->SaveDescription(std::move(key), std::move(json), ct);
}

Task<std::optional<std::string>> StorageService::LoadScenarioJsonAsync(ScenarioKey key, CancellationToken ct)
{
    return _scenarios->LoadDescription(std::move(key), ct);
}

bool StorageService::ScenarioExists(const ScenarioKey& key) const
{
    return _scenarios->HasDescription(key);
}

std::filesystem::path StorageService::GetScenarioPath(const ScenarioKey& key) const
{
    return _scenarios->DescriptionPath(key);
}

std::filesystem::path StorageService::GetScenarioMediaPath(const ScenarioKey& key) const
{
    return _scenarios->MediaPath(key);
}

std::int64_t StorageService::GetScenarioDiskSize(const ScenarioKey& key) const
{
    return _scenarios->DiskSize(key);
}

Task<void> StorageService::DeleteScenarioAsync(ScenarioKey key, CancellationToken ct)
{
    return _scenarios->Delete(std::move(key), ct);
}

std::vector<ScenarioKey> StorageService::GetDownloadedScenarioKeys() const
{
    return _scenarios->KeysByDescription();
}

// A key from here speaks for a folder's name, not for its content; use `ScenarioExists` where the
// description itself is needed.
std::vector<ScenarioKey> StorageService::GetDownloadedScenarioKeysFast() const
{
    return _scenarios->KeysByFolderName();
}

std::vector<std::string> StorageService::GetMediaFiles(const ScenarioKey& key) const
{
    return _scenarios->MediaFiles(key);
}

Task<void> StorageService::SaveManifestAsync(ScenarioKey key, ScenarioManifest manifest, CancellationToken ct)
{
    return _scenarios->SaveManifest(std::move(key), std::move(manifest), ct);
}

// The cancellation token is left unnamed and not passed on, so cancelling it does not stop this
// load.
Task<std::optional<ScenarioManifest>> StorageService::LoadManifestAsync(ScenarioKey key, CancellationToken)
{
    return _scenarios->LoadManifest(std::move(key));
}

std::optional<ScenarioManifest> StorageService::LoadManifestSync(const ScenarioKey& key) const
{
    return _scenarios->LoadManifestSync(key);
}

Task<void> StorageService::SaveCachedDataAsync(std::string key, std::string json, CancellationToken ct)
{
    return _cache->Save(std::move(key), std::move(json), ct);
}

Task<std::optional<std::string>> StorageService::LoadCachedDataAsync(std::string key, CancellationToken ct)
{
    return _cache->Load(std::move(key), ct);
}

Task<void> StorageService::DeleteCachedDataAsync(std::string key, CancellationToken ct)
{
    return _cache->Delete(std::move(key), ct);
}

// Pictures are found by `hash` alone, so saving, checking and locating one must all be given the
// same value.
std::filesystem::path StorageService::GetImagePath(const std::string& hash) const
{
    return _cache->ImagePath(hash);
}

bool StorageService::CachedImageExists(const std::string& hash) const
{
    return _cache->HasImage(hash);
}

Task<void> StorageService::SaveCachedImageAsync(std::string hash, std::vector<std::uint8_t> data, CancellationToken ct)
{
    return _cache->SaveImage(std::move(hash), std::move(data), ct);
}

Task<void> StorageService::SaveVerificationCodeAsync(std::string code, CancellationToken ct)
{
    return _registration->SaveCode(std::move(code), ct);
}

// An absent code comes back as an empty text, not as an empty optional, so a caller has to test
// for emptiness.
Task<std::string> StorageService::LoadVerificationCodeAsync(CancellationToken ct)
{
    return _registration->LoadCode(ct);
}

bool StorageService::HasVerificationCode() const
{
    return _registration->HasCode();
}

void StorageService::DeleteVerificationCode()
{
    _registration->DeleteCode();
}

Task<void> StorageService::SavePendingRegistrationsAsync(std::vector<PendingRegistration> pending, CancellationToken ct)
{
    return _registration->SavePending(std::move(pending), ct);
}

Task<std::vector<PendingRegistration>> StorageService::LoadPendingRegistrationsAsync(CancellationToken ct)
{
    return _registration->LoadPending(ct);
}

bool StorageService::HasPendingRegistrations() const
{
    return _registration->HasPending();
}

Task<void> StorageService::SaveEffectiveDeviceIdAsync(std::string deviceId, CancellationToken ct)
{
    return _registration->SaveDeviceId(std::move(deviceId), ct);
}

Task<std::string> StorageService::LoadEffectiveDeviceIdAsync(CancellationToken ct)
{
    return _registration->LoadDeviceId(ct);
}

void StorageService::DeleteEffectiveDeviceId()
{
    _registration->DeleteDeviceId();
}

Task<void> StorageService::SavePendingAttemptsJsonAsync(std::string json, CancellationToken ct)
{
    return _attempts->Save(std::move(json), ct);
}

Task<std::optional<StoredAttempts>> StorageService::LoadPendingAttemptsJsonAsync(CancellationToken ct)
{
    return _attempts->Load(ct);
}

Task<void> StorageService::DeletePendingAttemptsJsonAsync(CancellationToken ct)
{
    return _attempts->Delete(ct);
}

// Goes to the same folder as a queue that cannot be unsealed, and leaves the queue's own file
// alone; the caller still has to save what remains of it.
void StorageService::SetPendingAttemptsAside(std::string_view unreadable)
{
    _attempts->KeepAside(unreadable);
}

// Takes no cancellation token, so a caller cannot call off the note of a delivery that has already
// happened. The result matters: after false, the attempt may still be in the stored queue at the
// next start.
Task<bool> StorageService::NoteDeliveredAttemptAsync(std::string id)
{
    return _attempts->NoteDelivered(std::move(id));
}

Task<std::set<std::string>> StorageService::LoadDeliveredAttemptsAsync()
{
    return _attempts->LoadDelivered();
}

bool StorageService::HasSealedPendingAttempts() const
{
    return _attempts->HasSealed();
}

std::optional<StoredAttempts> StorageService::LoadPendingAttemptsJsonNow()
{
    return _attempts->LoadNow();
}

// Takes a view, as there is no task that would have to own the text after the call;
// `SavePendingAttemptsJsonAsync` takes a string for that reason.
void StorageService::SavePendingAttemptsJsonNow(std::string_view json)
{
    _attempts->SaveNow(json);
}

std::set<std::string> StorageService::LoadDeliveredAttemptsNow()
{
    return _attempts->LoadDeliveredNow();
}

} // namespace ViviruZI::Platform
