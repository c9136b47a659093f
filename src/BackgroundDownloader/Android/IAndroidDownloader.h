#pragma once

#include <cstdint>
#include <string>

namespace ViviruZI::BackgroundDownloader {

/// What a progress query of the Android download class answers in place of a percentage.
namespace TransferCode {
inline constexpr int NoProgressYet = -1;
inline constexpr int Failed = -2;
inline constexpr int UnknownId = -4;
} // namespace TransferCode

/// An object of the application's Android class `com.viviruzi.downloader.Downloader`, which runs transfers outside the
/// application's own code and keeps a queue of its own. A port makes it from the running activity and the integer 1.
class IAndroidDownloader {
public:
    virtual ~IAndroidDownloader() = default;

    /// The destination is a "file://" address that ends in ".temp"; the finished file is there without that ending.
    /// Any number of transfers is accepted, and the id is never -1.
    virtual std::int64_t StartDownload(const std::string& url, const std::string& destination, const std::string& title,
                                       bool showsNotification) = 0;

    /// A percentage, which is 100 only once the file is in place, or else a `TransferCode`.
    virtual std::int32_t GetDownloadProgress(std::int64_t id) = 0;

    virtual void CancelDownload(std::int64_t id) = 0;
};

} // namespace ViviruZI::BackgroundDownloader
