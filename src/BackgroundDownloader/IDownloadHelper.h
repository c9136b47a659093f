#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace ViviruZI::BackgroundDownloader {

using TransferId = std::int64_t;

inline constexpr TransferId NoTransfer = -1;

/// What a progress query answers in place of a fraction.
namespace TransferCode {
inline constexpr int NoProgressYet = -1;
inline constexpr int Failed = -2;
inline constexpr int UnknownId = -4;
} // namespace TransferCode

/// What moves the bytes of single files. The downloader starts, polls and cancels transfers on the main thread.
class IDownloadHelper {
public:
    virtual ~IDownloadHelper() = default;

    /// The file carries the tag after its name until it is complete.
    virtual TransferId StartDownload(const std::string& url, const std::filesystem::path& destination,
                                     const std::string& temporaryFileTag, const std::string& title) = 0;

    /// A fraction while the transfer runs, 1 once the file is at its destination, or else a `TransferCode`.
    virtual float GetDownloadProgress(TransferId id) = 0;

    virtual void CancelDownload(TransferId id) = 0;

    /// How many files of one request it may be given at a time.
    virtual int MaxConcurrentDownloads() const = 0;
};

} // namespace ViviruZI::BackgroundDownloader
