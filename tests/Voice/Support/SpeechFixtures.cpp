/*
 * Builds the speech tests' inputs in memory: zip archives, the entries of a small model and a
 * downloader that serves such archives by URL. A test turns entries into bytes, stores them under
 * a URL and lets the code under test fetch them to a file.
 */
#include "Voice/Support/SpeechFixtures.h"

#include "Core/Files/Files.h"
#include "Core/ScopeExit.h"

#include <zip.h>

#include <stdexcept>
#include <sys/stat.h>

namespace ViviruZI::Testing {

// Writes into a growing memory buffer and reads it back after closing. Failing to open, add a file
// or close throws with libzip's message.
std::string MakeZip(const std::vector<ArchiveEntry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error(zip_error_strerror(&error));
    // The archive gives up its reference to the buffer on closing. This extra one keeps the bytes
    // readable and is released by zip_source_free at the end.
    zip_source_keep(target);
    for (const auto& entry : entries) {
        if (entry.Name.ends_with('/') && !entry.IsLink) {
            zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The 0 tells libzip not to free the data. It is borrowed, not copied, so the entries must
        // live until zip_close has written them.
        zip_source_t* content = zip_source_buffer(archive, entry.Content.data(), entry.Content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), content, ZIP_FL_ENC_UTF_8);
        if (index < 0)
            throw std::runtime_error(zip_strerror(archive));
        if (entry.IsLink) {
            // Zip keeps the Unix mode in the upper 16 bits: octal 120777 is 0xA1FF, so the
            // attribute is 0xA1FF0000. The entry's content is then the link's target.
            const auto mode = static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16;
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, mode);
        }
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error(zip_strerror(archive));

    std::string bytes;
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(target)));
    // The seek to the end only measured the size, so reading has to start from the front again.
    zip_source_seek(target, 0, SEEK_SET);
    zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

std::vector<ArchiveEntry> ModelEntries(const std::string& name, const std::string& script)
{
    std::vector<ArchiveEntry> entries{{name + "/"},
                                      {name + "/conf/"},
                                      {name + "/conf/model.conf", "--min-active=200\n--max-active=3000\n"},
                                      {name + "/am/final.mdl", std::string(4096, 'm')},
                                      {name + "/graph/words.txt", "<eps> 0\nyes 1\nno 2\n"}};
    if (!script.empty())
        entries.push_back({name + "/scripted-speech.txt", script});
    return entries;
}

std::filesystem::path ScriptedSpeechLibrary()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libscripted-vosk.so";
}

Task<bool> ArchiveDownloader::DownloadFileAsync(std::string url, std::filesystem::path destinationPath,
                                                DownloadProgressHandler, CancellationToken, std::int64_t)
{
    // Noted before the wait, so a test can see the request while the gate still holds it. Repeated
    // requests are all kept.
    Requests.push_back(url);
    if (Gate)
        co_await Gate->GetTask();
    // Looked up after the wait, so an archive added meanwhile is found. An unknown URL gives false
    // and leaves the destination untouched.
    const auto found = Archives.find(url);
    if (found == Archives.end())
        co_return false;
    Files::Replace(destinationPath, found->second);
    co_return true;
}

} // namespace ViviruZI::Testing
