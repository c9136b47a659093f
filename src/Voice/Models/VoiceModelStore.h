#pragma once

#include "Data/Services/IDownloader.h"
#include "Data/Services/IVoiceModelStore.h"

#include <map>
#include <memory>

namespace ViviruZI::Voice {

/// The offline speech models: one archive a language, fetched once and unpacked under `<data>/VoiceModels/<name>/`.
/// A model counts as present when its folder has "conf"; a folder only lands there whole, so a failure or a kill at
/// any moment leaves either the old model or none.
class VoiceModelStore final : public IVoiceModelStore, public std::enable_shared_from_this<VoiceModelStore> {
public:
    static constexpr const char* ModelsFolder = "VoiceModels";
    /// The folder of the archives on the platform's own server, when the settings name none.
    static constexpr const char* DefaultBaseUrl = "/voice-models/";

    /// `baseUrl` ends with "/"; an empty one is refused, as is an empty data path.
    VoiceModelStore(std::shared_ptr<IDownloader> downloader, std::filesystem::path persistentDataPath,
                    std::string baseUrl);

    Task<> EnsureModelAsync(std::string locale, CancellationToken token) override;
    bool IsModelPresent(const std::string& locale) const override;
    std::optional<std::filesystem::path> GetModelPath(const std::string& locale) const override;
    bool AnyModelsPresent() const override;
    void DeleteModel(const std::string& locale) override;
    void DeleteAllModels() override;

    /// Nothing for a locale without a model; only the exact codes of the six languages have one.
    static std::optional<std::string> ModelNameForLocale(std::string_view locale);
    static bool IsExtracted(const std::filesystem::path& dir);
    /// Unpacks the archive of the model `name` beside its folder under `root` and swaps the result in, so that the
    /// folder is whole or absent whatever happens meanwhile, then deletes the archive. Throws for an archive that
    /// cannot be unpacked or holds no model, leaving the folder as it was.
    static void Install(const std::filesystem::path& archive, const std::filesystem::path& root,
                        const std::string& name);
    /// Never throws; a failure is logged.
    static void SafeDeleteDir(const std::filesystem::path& dir);

    /// The tests find the models' folder by it.
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path ModelDir(const std::string& name) const { return _root / name; }
    Task<> FetchOnceAsync(std::string name);
    Task<> DownloadAndExtractAsync(std::string name);

    std::shared_ptr<IDownloader> _downloader;
    std::filesystem::path _root;
    std::string _baseUrl;
    /// One download a model, shared by everyone who waits for it. Used on the main thread only.
    std::map<std::string, Task<>> _inFlight;
};

} // namespace ViviruZI::Voice
