#pragma once

#include "Platform/Internal/Storage/SealedFile.h"
#include "Platform/Records/PendingRegistration.h"

#include <vector>

namespace ViviruZI::Platform {

/// The files of a shared device's registration.
class RegistrationStore : public std::enable_shared_from_this<RegistrationStore> {
public:
    /// `legacyCode` is where earlier versions kept the verification code.
    RegistrationStore(std::shared_ptr<IFileSystem> fileSystem, const std::shared_ptr<Sealer>& sealer,
                      const std::filesystem::path& folder, SealedFile legacyCode);

    Task<void> SaveCode(std::string code, CancellationToken ct);
    Task<std::string> LoadCode(CancellationToken ct);
    bool HasCode() const { return _code.Exists() || _legacyCode.Exists(); }
    void DeleteCode() const;
    /// Moves a legacy code that is still needed, and deletes one that is not.
    void RescueLegacyFile() const;

    Task<void> SavePending(std::vector<PendingRegistration> pending, CancellationToken ct);
    Task<std::vector<PendingRegistration>> LoadPending(CancellationToken ct);
    bool HasPending() const { return _pending.Exists(); }

    Task<void> SaveDeviceId(std::string deviceId, CancellationToken ct);
    Task<std::string> LoadDeviceId(CancellationToken ct);
    void DeleteDeviceId() const;

private:
    std::string NormalizeVerificationCode(const std::optional<std::string>& raw) const;
    std::string MoveLegacyCode() const;

    std::shared_ptr<IFileSystem> _fileSystem;
    SealedFile _code;
    SealedFile _legacyCode;
    SealedFile _pending;
    std::filesystem::path _deviceIdPath;
};

} // namespace ViviruZI::Platform
