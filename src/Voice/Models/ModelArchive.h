#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ViviruZI::Voice::ModelArchive {

/// Unpacks the speech-model archive at `zipPath` into `destRoot`, streaming one entry at a time. Only what lies inside
/// `destRoot/modelName` is written: an entry that would land elsewhere, or that is a link, is skipped with a warning.
/// Every file written is on the disk when this returns. Throws `std::runtime_error` for an unreadable archive or a
/// failed write.
void ExtractFile(const std::filesystem::path& zipPath, const std::filesystem::path& destRoot,
                 const std::string& modelName);

/// The same for an archive held in memory.
/// The fuzzer's way in, which needs no file.
void ExtractBuffer(std::string_view archive, const std::filesystem::path& destRoot, const std::string& modelName);

/// Where an entry of that name belongs, or an empty path when it belongs nowhere inside the model's folder. Judged by
/// path components, never by spelling.
std::filesystem::path Destination(std::string_view entryName, const std::filesystem::path& destRoot,
                                  const std::string& modelName);

} // namespace ViviruZI::Voice::ModelArchive
