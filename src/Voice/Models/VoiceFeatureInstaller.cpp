/*
 * Turns the setting for the speech models into a whole address and builds the store that downloads
 * from it. Without a usable address a null store takes its place, so the caller gets an object
 * either way.
 */
#include "Voice/Models/VoiceFeatureInstaller.h"

#include "Core/Http/Url.h"
#include "Core/Log.h"
#include "Data/Services/NullVoiceModelStore.h"
#include "Voice/LogCategories.h"
#include "Voice/Models/VoiceModelStore.h"

namespace ViviruZI::Voice {

std::string VoiceFeatureInstaller::ResolveBaseUrl(std::string baseUrl, const std::string& serverUrl)
{
    if (baseUrl.empty())
        baseUrl = VoiceModelStore::DefaultBaseUrl;
    // The default begins with "/" too, so an empty setting also depends on a server address that
    // parses.
    if (baseUrl.starts_with('/')) {
        const auto server = Url::Parse(serverUrl);
        if (!server)
            return {};
        baseUrl = server->Origin + baseUrl;
    }
    // The store joins base and file name as they are: without the slash, "models" and "spanish"
    // would become "modelsspanish.zip".
    if (!baseUrl.ends_with('/'))
        baseUrl += '/';
    return baseUrl;
}

std::shared_ptr<IVoiceModelStore> VoiceFeatureInstaller::Install(std::shared_ptr<IDownloader> downloader,
                                                                 std::filesystem::path persistentDataPath,
                                                                 std::string baseUrl, const std::string& serverUrl)
{
    const std::string address = ResolveBaseUrl(std::move(baseUrl), serverUrl);
    // A setting that does not begin with "/" comes through ResolveBaseUrl unchecked, so it is
    // parsed here.
    if (address.empty() || !Url::Parse(address)) {
        Log::Warning(Logs::Voice, "no address for the speech models; voice control is off");
        return std::make_shared<NullVoiceModelStore>();
    }
    return std::make_shared<VoiceModelStore>(std::move(downloader), std::move(persistentDataPath), address);
}

} // namespace ViviruZI::Voice
