#pragma once

#include "Core/Http/Url.h"

#include <cstdint>
#include <filesystem>

namespace ViviruZI::BackgroundDownloader {

/// One requested file whose address has been checked.
struct DownloadItem {
    Core::Url Url;
    std::filesystem::path DestinationPath;
    /// 0 or less when unknown.
    std::int64_t ExpectedSize = 0;
    bool MayBeEmpty = false;
    bool FollowRedirects = false;
};

} // namespace ViviruZI::BackgroundDownloader
