/*
 * Downloads speech models as zip archives and keeps each unpacked in its own folder under one
 * root. EnsureModelAsync returns at once for a model that is there; otherwise it joins or starts
 * the fetch for that name, which downloads the archive and then runs Install on a worker. Presence
 * is read from the disk on each query, so no record has to be kept in step with deletions.
 */
#include "Voice/Models/VoiceModelStore.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Voice/LogCategories.h"
#include "Voice/Models/ModelArchive.h"

#include <array>
#include <stdexcept>

namespace ViviruZI::Voice {
namespace {

using Path = std::filesystem::path;

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> ModelNames{{
    {"en", "english_small"},
    {"nl", "dutch_small"},
    {"es", "spanish"},
    {"de", "german_small"},
    {"fr", "french_small"},
    {"it", "italian"},
}};

} // namespace

VoiceModelStore::VoiceModelStore(std::shared_ptr<IDownloader> downloader, Path persistentDataPath, std::string baseUrl)
    : _downloader(std::move(downloader)), _baseUrl(std::move(baseUrl))
{
    if (!_downloader)
        throw std::invalid_argument("downloader");
    if (persistentDataPath.empty())
        throw std::invalid_argument("persistentDataPath is null or empty (persistentDataPath)");
    if (_baseUrl.empty())
        throw std::invalid_argument("baseUrl is empty (baseUrl)");
    _root = persistentDataPath / ModelsFolder;
}

Task<> VoiceModelStore::EnsureModelAsync(std::string locale, CancellationToken token)
{
    const auto name = ModelNameForLocale(locale);
    // An unknown locale and a model already on the disk both end quietly here; GetModelPath tells
    // them apart.
    if (!name || IsExtracted(ModelDir(*name)))
        co_return;
    Task<> shared;
    if (const auto found = _inFlight.find(*name); found != _inFlight.end()) {
        shared = found->second;
    } else {
        shared = FetchOnceAsync(*name);
        // The fetch may be over by the time the call returns, its own erase included. Storing it
        // then would leave a finished task, perhaps a failed one, for later callers to receive.
        if (!shared.IsCompleted())
            _inFlight[*name] = shared;
    }
    // The token applies to this caller's wait and is not passed to the fetch, which others may
    // share.
    co_await WithCancellation(shared, token);
}

bool VoiceModelStore::IsModelPresent(const std::string& locale) const
{
    return GetModelPath(locale).has_value();
}

std::optional<Path> VoiceModelStore::GetModelPath(const std::string& locale) const
{
    const auto name = ModelNameForLocale(locale);
    if (!name || !IsExtracted(ModelDir(*name)))
        return std::nullopt;
    return ModelDir(*name);
}

bool VoiceModelStore::AnyModelsPresent() const
{
    // A staging folder does not count, since its "conf" lies one level deeper, as in
    // ".spanish.partial/spanish/conf".
    for (const auto& folder : Files::ListDirectories(_root))
        if (IsExtracted(folder))
            return true;
    return false;
}

void VoiceModelStore::DeleteModel(const std::string& locale)
{
    if (const auto name = ModelNameForLocale(locale))
        SafeDeleteDir(ModelDir(*name));
}

void VoiceModelStore::DeleteAllModels()
{
    SafeDeleteDir(_root);
}

std::optional<std::string> VoiceModelStore::ModelNameForLocale(std::string_view locale)
{
    // Spaces and case are forgiven, so " EN " finds "english_small", but "en-US" matches nothing.
    const std::string code = ToLower(Trim(locale));
    for (const auto& [language, model] : ModelNames)
        if (code == language)
            return std::string(model);
    return std::nullopt;
}

void VoiceModelStore::Install(const Path& archive, const Path& root, const std::string& name)
{
    const Path staging = root / ("." + name + ".partial");
    const Path modelDir = root / name;
    try {
        // The staging name is fixed for each model, so whatever a killed run left behind is found
        // and cleared here.
        SafeDeleteDir(staging);
        ModelArchive::ExtractFile(archive, staging, name);
        const Path unpacked = staging / name;
        // Checked before the old model is touched: an archive whose entries were all skipped
        // unpacks without an error and would otherwise replace a working model with nothing.
        if (!IsExtracted(unpacked))
            throw std::runtime_error("[Voice] model extracted but invalid (no conf/): " + modelDir.string());
        // A kill between this line and the next leaves no model, and the next EnsureModelAsync
        // fetches it again.
        Files::RemoveAll(modelDir);
        Files::Move(unpacked, modelDir);
    } catch (...) {
        SafeDeleteDir(staging);
        throw;
    }
    SafeDeleteDir(staging);
    try {
        // The model is already in place, so an archive that cannot be deleted is no reason to
        // fail.
        Files::Remove(archive);
    } catch (const FileError&) {
    }
}

bool VoiceModelStore::IsExtracted(const Path& dir)
{
    return Files::DirectoryExists(dir / "conf");
}

void VoiceModelStore::SafeDeleteDir(const Path& dir)
{
    try {
        if (Files::DirectoryExists(dir))
            Files::RemoveAll(dir);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Voice, "delete failed for {}: {}", dir.string(), error.what());
    }
}

Task<> VoiceModelStore::FetchOnceAsync(std::string name)
{
    // The error is carried out of the handler so that the erase below runs on success and failure
    // alike. Without it, a failed task would stay in the map and be handed to every later caller.
    std::exception_ptr failure;
    try {
        co_await DownloadAndExtractAsync(name);
    } catch (...) {
        failure = std::current_exception();
    }
    _inFlight.erase(name);
    if (failure)
        std::rethrow_exception(failure);
}

Task<> VoiceModelStore::DownloadAndExtractAsync(std::string name)
{
    Files::CreateDirectories(_root);
    const std::string url = _baseUrl + name + ".zip";
    const Path archive = _root / (name + ".zip");
    Log::Info(Logs::Voice, "downloading model '{}' from {}", name, url);
    if (!co_await _downloader->DownloadFileAsync(url, archive, {}, {}, 0))
        throw std::runtime_error("[Voice] model download failed: " + url);

    const Path modelDir = ModelDir(name);
    try {
        // Install is static and the lambda holds copies, so the worker reads no member of the
        // store while the main thread goes on using it.
        co_await RunOnWorker([archive, root = _root, name] { Install(archive, root, name); });
    } catch (const std::exception& error) {
        // Downloaded again in any case, the archive would only take the room of a model.
        Log::Warning(Logs::Voice, "the model '{}' could not be unpacked, and its archive is deleted: {}", name,
                     error.what());
        try {
            Files::Remove(archive);
        } catch (const FileError&) {
        }
        // Goes on to FetchOnceAsync, which clears the map entry and passes the error to those
        // waiting.
        throw;
    }
    Log::Info(Logs::Voice, "model ready: {}", modelDir.string());
}

} // namespace ViviruZI::Voice
