#pragma once

#include "Data/Services/IDownloader.h"
#include "Data/Services/IVoiceModelStore.h"

#include <memory>

namespace ViviruZI::Voice::VoiceFeatureInstaller {

/// The store that the platform client keeps. `baseUrl` is the setting: an address, or a path on the platform's own
/// server; empty means `VoiceModelStore::DefaultBaseUrl`.
std::shared_ptr<IVoiceModelStore> Install(std::shared_ptr<IDownloader> downloader,
                                          std::filesystem::path persistentDataPath, std::string baseUrl,
                                          const std::string& serverUrl);

/// The setting as a whole address that ends with "/". Empty when a path is given and the server's address is none.
std::string ResolveBaseUrl(std::string baseUrl, const std::string& serverUrl);

} // namespace ViviruZI::Voice::VoiceFeatureInstaller
