/*
 * Resolves media paths within a scenario's folder and prepares subtitle and picture files for use.
 * ApplySubtitles chains the subtitle steps: it resolves the path, unpacks a gzip file in place,
 * checks that the content begins like SubRip and then enables or disables the player's subtitles.
 */
#include "Player/Media/PlayerMediaFiles.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Media/Decoding/DecodingError.h"
#include "Engine/Media/SubtitleTrack.h"
#include "Engine/Media/VideoPlayer.h"
#include "Player/LogCategories.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace ViviruZI::Player::PlayerMediaFiles {
namespace {

/// Far more than the subtitles of any film, and little enough to hold in memory.
constexpr std::size_t MaxInflatedBytes = 8 << 20;

constexpr std::size_t ShortestSrt = 32;

// Returns at most 64 bytes, fewer for a short file and none for one that is absent or cannot be
// opened, so callers need no check of their own.
std::string ReadHead(const std::filesystem::path& path)
{
    if (!Files::Exists(path))
        return {};
    std::array<char, 64> head;
    std::ifstream file(path, std::ios::binary);
    file.read(head.data(), head.size());
    return {head.data(), static_cast<std::size_t>(file.gcount())};
}

std::string Inflate(const std::filesystem::path& path)
{
    const std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), &gzclose);
    if (!file)
        throw std::runtime_error("it cannot be opened");

    std::string text;
    std::array<char, 16 << 10> block;
    for (int count; (count = gzread(file.get(), block.data(), block.size())) > 0;) {
        text.append(block.data(), static_cast<std::size_t>(count));
        // Checked after every block, so the text passes the limit by at most 16 KB, however far
        // the file would expand.
        if (text.size() > MaxInflatedBytes)
            throw std::runtime_error(fmt::format("it inflates to more than {} MB", MaxInflatedBytes >> 20));
    }

    int status = Z_OK;
    // The count from gzread alone does not tell a complete file from one cut short; the stream's
    // status does.
    gzerror(file.get(), &status);
    if (status != Z_OK)
        throw std::runtime_error("it is damaged or incomplete");
    return text;
}

} // namespace

std::filesystem::path ResolvePath(const std::filesystem::path& mediaFolderPath, std::string_view relativePath)
{
    if (mediaFolderPath.empty() || relativePath.empty())
        return relativePath;
    if (StartsWithIgnoreCase(relativePath, "Media/") || StartsWithIgnoreCase(relativePath, "Media\\"))
        relativePath.remove_prefix(std::string_view("Media/").size());

    const std::filesystem::path inside = relativePath;
    // An absolute path would replace the folder when joined with `/`. The prefix is removed first,
    // so that "Media//x" is caught too. ".." counts only as a whole component, so "a..b.mp4"
    // passes.
    if (inside.has_root_path() || std::find(inside.begin(), inside.end(), "..") != inside.end())
        return {};
    return mediaFolderPath / inside;
}

void ApplySubtitles(Engine::VideoPlayer& player, const std::filesystem::path& mediaFolderPath,
                    std::string_view subtitleRelativePath)
{
    const std::filesystem::path path = ResolvePath(mediaFolderPath, subtitleRelativePath);
    // Unpacking has to come before the check, since the first byte of a gzip file is no digit.
    TryUngzip(path);
    if (IsLikelyValidSrt(path)) {
        player.EnableSubtitles(path);
        return;
    }
    if (!path.empty() && Files::Exists(path))
        Log::Warning(Logs::PlayerMediaFiles,
                     "Subtitle file '{}' is not SubRip text, so the video plays without subtitles", path.string());
    player.DisableSubtitles();
}

bool TryUngzip(const std::filesystem::path& path)
{
    if (!ReadHead(path).starts_with("\x1F\x8B"))
        return false;
    try {
        // Inflate finishes before Replace is called, so a damaged archive leaves the file as it
        // was.
        Files::Replace(path, Inflate(path));
        return true;
    } catch (const std::exception& error) {
        Log::Warning(Logs::PlayerMediaFiles, "Failed to ungzip subtitle file '{}': {}", path.string(), error.what());
        return false;
    }
}

bool IsLikelyValidSrt(const std::filesystem::path& path)
{
    const std::string head = ReadHead(path);
    // Whatever the encoding: UTF-16 has a zero byte beside every digit.
    const std::string text = Engine::SubtitleTrack::Decode(head);
    const std::size_t first = text.find_first_not_of(" \t\n\r");
    // The length is that of the raw head, before decoding, so UTF-16 text reaches it with 16
    // characters.
    return head.size() >= ShortestSrt && first != text.npos && text[first] >= '0' && text[first] <= '9';
}

Result<Engine::Image> ReadPicture(const std::filesystem::path& path)
{
    try {
        if (auto picture = Engine::Image::Load(path))
            return Result<Engine::Image>::Success(std::move(*picture));
        return Result<Engine::Image>::Failure("it is not a picture");
    } catch (const Engine::DecodingError& error) {
        return Result<Engine::Image>::Failure(error.what());
    }
}

} // namespace ViviruZI::Player::PlayerMediaFiles
