/*
 * Unpacks a zip archive with libzip, from a file or from memory. Both ways in open it read-only
 * with consistency checks and hand it to Extract, which walks the entries in order, asks
 * Destination where each belongs, and makes a folder or copies the data. A misplaced entry is
 * passed over, while an unreadable one throws and leaves what was already written. Scope guards
 * release the libzip handles on either way out.
 */
#include "Voice/Models/ModelArchive.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Voice/LogCategories.h"

#include <fmt/format.h>
#include <zip.h>

#include <stdexcept>
#include <sys/stat.h>

namespace ViviruZI::Voice {
namespace {

using Path = std::filesystem::path;

// The text is copied into the exception here, so the error object may be released while the
// exception travels on.
std::runtime_error ArchiveError(std::string_view what, zip_error_t* error)
{
    return std::runtime_error(fmt::format("[Voice] model archive {}: {}", what, zip_error_strerror(error)));
}

bool IsLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Only entries made on Unix carry a file mode; one from another system, or with unreadable
    // attributes, counts as no link.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return false;
    // The Unix mode sits in the upper 16 bits: 0xA1FF0000 shifts down to 0xA1FF, octal 120777,
    // which is a symbolic link.
    return S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

void CopyEntry(zip_t* archive, zip_uint64_t index, const Path& destination)
{
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry)
        throw ArchiveError("entry unreadable", zip_get_error(archive));
    const ScopeExit close([entry] { zip_fclose(entry); });

    // An archive need not list its folders as entries, so the parent is made here.
    Files::CreateDirectories(destination.parent_path());
    Files::Writer file(destination);
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t count = zip_fread(entry, buffer, sizeof buffer);
        // Tested before the cast below, which would turn a negative count into a huge length.
        if (count < 0)
            throw ArchiveError(fmt::format("entry {} damaged", destination.filename().string()),
                               zip_file_get_error(entry));
        if (count == 0)
            break;
        file.Write({buffer, static_cast<size_t>(count)});
    }
    file.Sync();
}

void Extract(zip_t* archive, const Path& destRoot, const std::string& modelName)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
        if (!name)
            throw ArchiveError("entry unreadable", zip_get_error(archive));
        const Path destination = ModelArchive::Destination(name, destRoot, modelName);
        // Decided before anything is written, and one refused entry does not stop the rest.
        if (destination.empty() || IsLink(archive, index)) {
            Log::Warning(Logs::Voice, "model archive entry skipped: {}", name);
            continue;
        }
        if (std::string_view(name).ends_with('/'))
            Files::CreateDirectories(destination);
        else
            CopyEntry(archive, index, destination);
    }
}

} // namespace

// For the model "spanish", "spanish/./conf/a" gives destRoot/spanish/conf/a, while
// "spanish/../other/a" normalises to "other/a" and is refused because its first component is not
// the model.
Path ModelArchive::Destination(std::string_view entryName, const Path& destRoot, const std::string& modelName)
{
    const Path entry(entryName);
    // A backslash is an ordinary character in a Linux path and would pass the component checks as
    // part of a name, so it is refused outright.
    if (entryName.empty() || entry.has_root_directory() || entry.has_root_name() ||
        entryName.find('\\') != entryName.npos)
        return {};
    // Normalised on its own, an entry that climbs out of the root keeps a leading "..".
    const Path normal = entry.lexically_normal();
    auto part = normal.begin();
    if (part == normal.end() || *part != modelName)
        return {};
    // After normalisation ".." can only lead, where the comparison above has already demanded the
    // model's name; this loop still refuses it when that name is itself "..".
    for (const auto& piece : normal)
        if (piece == "..")
            return {};
    return destRoot / normal;
}

void ModelArchive::ExtractFile(const Path& zipPath, const Path& destRoot, const std::string& modelName)
{
    int code = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        // zip_open reports a bare number, and the error object is built from it only to get a
        // text.
        zip_error_init_with_code(&error, code);
        const ScopeExit done([&error] { zip_error_fini(&error); });
        throw ArchiveError("unreadable", &error);
    }
    const ScopeExit close([archive] { zip_discard(archive); });
    Extract(archive, destRoot, modelName);
}

void ModelArchive::ExtractBuffer(std::string_view bytes, const Path& destRoot, const std::string& modelName)
{
    zip_error_t error;
    zip_error_init(&error);
    const ScopeExit done([&error] { zip_error_fini(&error); });
    // The 0 leaves the bytes in the caller's hands, so they must outlive the archive, as they do
    // within this call.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        throw ArchiveError("unreadable", &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        // A failed open leaves the source with the caller. After a successful one the archive owns
        // it, and freeing it here as well would free it twice.
        zip_source_free(source);
        throw ArchiveError("unreadable", &error);
    }
    const ScopeExit close([archive] { zip_discard(archive); });
    Extract(archive, destRoot, modelName);
}

} // namespace ViviruZI::Voice
