#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::BackgroundDownloader::Logs {

inline constexpr Log::Category Downloader{"Downloader"};
inline constexpr Log::Category DownloaderHelperHttp{"DownloaderHelperHttp"};
inline constexpr Log::Category DownloadProcess{"DownloadProcess"};
inline constexpr Log::Category DownloadThread{"DownloadThread"};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"BackgroundDownloader", Log::Category::Tag::Hidden};

} // namespace ViviruZI::BackgroundDownloader::Logs
