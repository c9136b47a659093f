/*
 * Stores a device's verification code and its pending registrations in sealed files, and a device
 * id as plain text. The code may lie in two places: the current file wins, and when it yields
 * nothing the legacy one is read and moved over. Both ways of reading the code pass through the
 * same normalization, so callers get it trimmed and without enclosing quotes.
 */
#include "Platform/Internal/Storage/RegistrationStore.h"

#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/Internal/Storage/StoreArguments.h"
#include "Platform/LogCategories.h"

#include <algorithm>

namespace ViviruZI::Platform {

RegistrationStore::RegistrationStore(std::shared_ptr<IFileSystem> fileSystem, const std::shared_ptr<Sealer>& sealer,
                                     const std::filesystem::path& folder, SealedFile legacyCode)
    : _fileSystem(std::move(fileSystem)),
      _code(_fileSystem, sealer, folder / "verificationCode.json"),
      _legacyCode(std::move(legacyCode)),
      _pending(_fileSystem, sealer, folder / "pendingRegistrations.json"),
      _deviceIdPath(folder / "deviceId.json")
{
}

Task<void> RegistrationStore::SaveCode(std::string code, CancellationToken ct)
{
    RequireNotEmpty(code, "Verification code");
    co_await _code.WriteAsync(code, ct);
    Log::Debug(Logs::Plain, "Saved verification code to DeviceRegistration");
}

Task<std::string> RegistrationStore::LoadCode(CancellationToken ct)
{
    const std::string code = NormalizeVerificationCode(co_await _code.ReadAsync(ct));
    // A missing or blank current file leads to the legacy one. The result is empty when neither
    // holds a code.
    co_return code.empty() ? MoveLegacyCode() : code;
}

void RegistrationStore::DeleteCode() const
{
    if (_code.Exists()) {
        _code.Delete();
        Log::Info(Logs::Plain, "Deleted verification code from DeviceRegistration");
    }
    // Both files have to go: a legacy code left behind would be moved back by the next LoadCode.
    if (_legacyCode.Exists()) {
        _legacyCode.Delete();
        Log::Debug(Logs::Plain, "Deleted legacy verification code from Cache/");
    }
}

void RegistrationStore::RescueLegacyFile() const
{
    if (!_legacyCode.Exists())
        return;
    if (NormalizeVerificationCode(_code.Read()).empty())
        MoveLegacyCode();
    // MoveLegacyCode deletes the file only when it found a code in it. This also removes a blank
    // one, and one that the current code has replaced.
    _legacyCode.Delete();
}

Task<void> RegistrationStore::SavePending(std::vector<PendingRegistration> pending, CancellationToken ct)
{
    // HasPending goes by the existence of the file, so an empty list is stored as no file.
    if (pending.empty())
        _pending.Delete();
    else
        co_await _pending.WriteAsync(Json::Write(pending), ct);
}

// A read error is passed on rather than taken for an empty list, which the caller would then write back.
Task<std::vector<PendingRegistration>> RegistrationStore::LoadPending(CancellationToken ct)
{
    using List = std::vector<PendingRegistration>;

    const std::string json = (co_await _pending.ReadAsync(ct)).value_or("");
    List pending;
    // The read above stays outside the try, so only text that does not parse ends as an empty list
    // here. Blank text is not parsed at all, and a JSON null becomes an empty list through the
    // optional.
    try {
        if (!IsBlank(json))
            pending = Json::Read<std::optional<List>>(json).value_or(List());
    } catch (const JsonError& error) {
        Log::Warning(Logs::Plain, "Pending registrations unreadable, ignoring them: {}", error.what());
    }
    std::erase_if(pending, [](const PendingRegistration& entry) { return entry.VerificationCode.empty(); });
    // Oldest first. Entries of the same time keep their order in the file: A at 10:05, B and C at
    // 10:01 come back as B, C, A.
    std::ranges::stable_sort(pending, {}, &PendingRegistration::EnteredAt);
    co_return pending;
}

Task<void> RegistrationStore::SaveDeviceId(std::string deviceId, CancellationToken ct)
{
    // An empty id changes nothing and leaves an earlier one in place; DeleteDeviceId is the way to
    // remove it.
    if (deviceId.empty())
        co_return;
    _fileSystem->CreateDirectory(_deviceIdPath.parent_path());
    co_await _fileSystem->WriteTextAsync(_deviceIdPath, deviceId, ct);
    Log::Info(Logs::Plain, "Saved effective device id override to DeviceRegistration");
}

Task<std::string> RegistrationStore::LoadDeviceId(CancellationToken ct)
{
    if (!_fileSystem->FileExists(_deviceIdPath))
        co_return "";
    co_return Trim(co_await _fileSystem->ReadTextAsync(_deviceIdPath, ct));
}

void RegistrationStore::DeleteDeviceId() const
{
    if (_fileSystem->FileExists(_deviceIdPath)) {
        _fileSystem->DeleteFile(_deviceIdPath);
        Log::Info(Logs::Plain, "Deleted effective device id override from DeviceRegistration");
    }
}

std::string RegistrationStore::NormalizeVerificationCode(const std::optional<std::string>& raw) const
{
    const std::string code = Trim(raw.value_or(""));
    // The length is tested because a lone quote both starts and ends with one, and size() - 2
    // would wrap around. A raw value of "AB12" with its quotes has 6 characters, so substr(1, 4)
    // gives AB12; a bare pair of quotes gives an empty code.
    if (code.size() < 2 || !code.starts_with('"') || !code.ends_with('"'))
        return code;
    Log::Warning(Logs::Plain, "verificationCode had legacy JSON quoting — normalised to bare code");
    return Trim(std::string_view(code).substr(1, code.size() - 2));
}

std::string RegistrationStore::MoveLegacyCode() const
{
    const std::string code = NormalizeVerificationCode(_legacyCode.Read());
    if (!code.empty()) {
        Log::Info(Logs::Plain, "Migrating verification code from Cache/ to DeviceRegistration/");
        // Written before the old file is deleted, so that a write that throws leaves the code
        // where the next attempt finds it.
        _code.Write(code);
        _legacyCode.Delete();
    }
    return code;
}

} // namespace ViviruZI::Platform
