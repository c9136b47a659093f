#pragma once

#include "Data/Result.h"
#include "Platform/Downloads/ScenarioFolder.h"

namespace ViviruZI::Platform {

/// One attempt to bring a queued scenario onto the device, as a full download or as a differential update. Either way
/// it fetches the files that are missing and checks the whole list before the manifest says Completed.
class ScenarioFetch : public std::enable_shared_from_this<ScenarioFetch> {
public:
    ScenarioFetch(std::shared_ptr<const DownloadContext> context, std::shared_ptr<DownloadQueueItem> item);

    /// Keeps the item's progress current. Every failure, cancellation included, is a failed result.
    Task<Result<>> RunAsync();

private:
    /// How the two kinds of attempt call themselves in the log and in failure texts.
    struct Wording {
        std::string_view Name;
        std::string_view LowerCaseName;
        std::string_view TransferName;
    };

    Task<Result<>> DownloadScenarioInternalAsync();
    Task<Result<>> UpdateScenarioInternalAsync();
    /// Transfers the files, which are the rest of `totalFiles` after `alreadyPresent`, and records the outcome.
    Task<Result<>> FetchAndValidateAsync(std::vector<ScenarioFile> files, int alreadyPresent, int totalFiles);
    Task<Result<>> ValidateAsync();
    Task<> RecordCancellationAsync();
    void ReportProgress(float fractionOfTransfer, int alreadyPresent, int totalFiles, std::string currentFile = {});

    std::shared_ptr<const DownloadContext> _context;
    std::shared_ptr<DownloadQueueItem> _item;
    ILogger& _logger;
    const std::string& _key;
    Wording _wording;
    std::shared_ptr<ScenarioFolder> _folder;
};

} // namespace ViviruZI::Platform
