#pragma once

#include "Data/Content/ScenarioData.h"
#include "Data/Services/IFileSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ViviruZI::Platform {

/// One media file of a scenario.
struct ScenarioFile {
    std::string Url;
    std::string FileName;
    /// 0 when the description gives none.
    std::int64_t ExpectedSize = 0;
    /// Tells apart what can lie under one name: pages of different documents, or the two upper qualities of a scene.
    /// Empty when the name says it all.
    std::string Edition;
    /// Subtitles: an empty file is a scene without them, not a failed download.
    bool MayBeEmpty = false;
};

/// The files that make up a scenario at a media size; one that is used twice is listed twice. Throws
/// `std::invalid_argument` for an id or a language that cannot be part of a file name.
std::vector<ScenarioFile> BuildDownloadFileList(const ScenarioData& scenario, MediaSize mediaSize,
                                                bool preferDirectUrlForSubtitles);

/// Whether the file lies in the folder, whole: where the description gives a size, a file of any other size is a
/// stand-in, such as the page of a captive portal, and does not count.
bool IsStored(const IFileSystem& fileSystem, const std::filesystem::path& folder, const ScenarioFile& file);

/// A size as the platform lists it, truncated and brought into a range in which sums cannot overflow.
std::int64_t WholeBytes(double listedSize);

} // namespace ViviruZI::Platform
