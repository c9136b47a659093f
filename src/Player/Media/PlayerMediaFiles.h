#pragma once

#include "Data/Result.h"
#include "Engine/Graphics/Image.h"

#include <filesystem>
#include <string_view>

namespace ViviruZI::Engine {
class VideoPlayer;
}

/// Finds the files that the playback model names in a scenario's media folder. Nothing here throws.
namespace ViviruZI::Player::PlayerMediaFiles {

/// Joins the folder and a path such as "Media/video1-normal.mp4", whose "Media/" is the folder itself.
/// Empty for a path that would lead out of the folder.
std::filesystem::path ResolvePath(const std::filesystem::path& mediaFolderPath, std::string_view relativePath);

/// Gives the player that subtitle file, or none when the path is empty or the file is not SubRip text.
void ApplySubtitles(Engine::VideoPlayer& player, const std::filesystem::path& mediaFolderPath,
                    std::string_view subtitleRelativePath);

/// Subtitles can be downloaded compressed. True when the file was, and now holds its inflated content.
bool TryUngzip(const std::filesystem::path& path);

bool IsLikelyValidSrt(const std::filesystem::path& path);

/// The picture in that file, or why there is none: "it is not a picture" (a missing or unreadable file says so too),
/// or that this installation lacks a library that its decoder needs.
Result<Engine::Image> ReadPicture(const std::filesystem::path& path);

} // namespace ViviruZI::Player::PlayerMediaFiles
