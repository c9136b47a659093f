#pragma once

#include "Platform/Internal/Storage/SealedFile.h"

namespace ViviruZI::Platform {

/// The file of undelivered attempts. Whatever it cannot read it keeps, because results must not get lost.
class AttemptQueueFile : public std::enable_shared_from_this<AttemptQueueFile> {
public:
    /// `legacy` is where earlier versions kept the queue.
    AttemptQueueFile(SealedFile current, SealedFile legacy, std::shared_ptr<ILogger> logger);

    Task<void> Save(std::string json, CancellationToken ct);
    Task<std::optional<std::string>> Load(CancellationToken ct);
    Task<void> Delete(CancellationToken ct);
    void SetAside() const;

    /// A legacy queue beside a current one stays where it is: its turn comes when that one has been delivered.
    void RescueLegacyFile() const;

private:
    std::optional<std::string> MoveLegacyFile() const;

    SealedFile _current;
    SealedFile _legacy;
    std::shared_ptr<ILogger> _logger;
};

} // namespace ViviruZI::Platform
