#pragma once

#include "Data/Result.h"
#include "Platform/Downloads/ScenarioFolder.h"

#include <exception>

namespace ViviruZI::Platform {

/// One attempt to bring a queued scenario onto the device, as a full download or as a differential update. Either way
/// it fetches the files that are missing and checks the whole list before the manifest says Completed. Both keep the
/// item's progress current, and report every failure, cancellation included, as a failed result.
class ScenarioFetch : public std::enable_shared_from_this<ScenarioFetch> {
public:
    ScenarioFetch(std::shared_ptr<const DownloadContext> context, std::shared_ptr<DownloadQueueItem> item);

    Task<Result<>> DownloadScenarioInternalAsync();
    Task<Result<>> UpdateScenarioInternalAsync();

private:
    /// How the two kinds of attempt call themselves in the log and in failure texts.
    struct Wording {
        std::string_view Name;
        std::string_view LowerCaseName;
        std::string_view TransferName;
    };

    /// Looks at what the folder holds already.
    Task<> BeginAsync();
    std::vector<DownloadFile> DownloadsOf(const std::vector<ScenarioFile>& files) const;
    /// Reports the transfer of the rest of `totalFiles` after `alreadyPresent` as the item's progress.
    DownloadProgressHandler ProgressFrom(int alreadyPresent, int totalFiles);
    /// Checks the files after the transfer, and records the outcome.
    Task<Result<>> ConcludeAsync(bool transferred);
    Task<Result<>> ValidateAsync();
    Task<Result<>> FailAsync(std::exception_ptr error);
    Task<> RecordCancellationAsync();
    void ReportProgress(float fractionOfTransfer, int alreadyPresent, int totalFiles, std::string currentFile = {});

    std::shared_ptr<const DownloadContext> _context;
    std::shared_ptr<DownloadQueueItem> _item;
    const std::string _key;
    Wording _wording;
    std::shared_ptr<ScenarioFolder> _folder;
};

} // namespace ViviruZI::Platform
