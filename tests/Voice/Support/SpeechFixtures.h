#pragma once

#include "Data/Services/IDownloader.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Testing {

/// One entry of a zip archive made for a test. A name ending in "/" is a folder; a link points at `Content`.
struct ArchiveEntry {
    std::string Name;
    std::string Content;
    bool IsLink = false;
};

/// The bytes of a zip archive.
std::string MakeZip(const std::vector<ArchiveEntry>& entries);

/// A small model in the layout that the store expects: `<name>/conf/model.conf`, `<name>/am/final.mdl` and the
/// script that the scripted speech library reads, when one is given.
std::vector<ArchiveEntry> ModelEntries(const std::string& name, const std::string& script = {});

/// The speech library of ours that answers from a script, as built beside the tests.
std::filesystem::path ScriptedSpeechLibrary();

/// Hands out archives from memory in place of the network, and counts what it was asked for.
class ArchiveDownloader : public IDownloader, public std::enable_shared_from_this<ArchiveDownloader> {
public:
    std::map<std::string, std::string> Archives;
    std::vector<std::string> Requests;
    /// While set, downloads wait for it.
    std::optional<TaskCompletionSource<>> Gate;

    Task<bool> DownloadFileAsync(std::string url, std::filesystem::path destinationPath, DownloadProgressHandler,
                                 CancellationToken, std::int64_t) override;
    Task<bool> DownloadFilesAsync(std::string, std::vector<DownloadFile>, DownloadProgressHandler,
                                  CancellationToken) override
    {
        return FromResult(false);
    }
    void CancelDownload(const std::string&) override {}
    bool IsDownloading(const std::string&) const override { return false; }
};

} // namespace ViviruZI::Testing
