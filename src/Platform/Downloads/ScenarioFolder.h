#pragma once

#include "Platform/Downloads/DownloadContext.h"
#include "Platform/Downloads/DownloadFileList.h"
#include "Platform/Downloads/DownloadQueueItem.h"

#include <set>

namespace ViviruZI::Platform {

/// The folder of a queued scenario, during one attempt to fill it. It orders the changes so that the folder, cut off at
/// any moment, never looks complete when it is not and never holds a file that its description takes for another.
class ScenarioFolder : public std::enable_shared_from_this<ScenarioFolder> {
public:
    ScenarioFolder(std::shared_ptr<const DownloadContext> context, std::shared_ptr<const DownloadQueueItem> item);

    /// Every file of the new version, repeats included.
    const std::vector<ScenarioFile>& Files() const { return _files; }
    std::filesystem::path PathOf(const std::string& fileName) const { return _mediaFolder / fileName; }

    /// Looks at what is stored and changes nothing.
    Task<> InspectAsync();
    /// The entries that are not on the device whole (`IsStored`), or there in a form that belongs to another version.
    std::vector<ScenarioFile> MissingFiles() const;
    /// The names of the complete files that the new version does not list.
    std::vector<std::string> Orphans() const;

    /// Marks the folder as being downloaded, deletes the outdated files and then stores the description.
    Task<> BeginAsync();
    Task<> DeleteOrphansAsync(std::vector<std::string> orphans);
    /// Records the outcome, also when the item has been cancelled.
    Task<> FinishAsync(DownloadStatus status);

private:
    Task<std::optional<ScenarioData>> LoadStoredDescriptionAsync();
    void FindOutdatedFiles(const std::vector<ScenarioFile>& storedFiles);
    Task<> DeleteAsync(std::string fileName);
    ScenarioManifest Manifest(DownloadStatus status) const;

    std::shared_ptr<const DownloadContext> _context;
    std::shared_ptr<const DownloadQueueItem> _item;
    std::filesystem::path _mediaFolder;
    std::vector<ScenarioFile> _files;
    MediaSize _storedMediaSize;
    std::set<std::string> _outdated;
};

} // namespace ViviruZI::Platform
