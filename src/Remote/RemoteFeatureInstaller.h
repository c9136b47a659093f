#pragma once

#include "Data/Remote/IRemoteStreamingProvider.h"
#include "Remote/StreamingKitBootstrap.h"

#include <memory>
#include <string>

namespace ViviruZI::Remote::RemoteFeatureInstaller {

/// Makes sure that the kit's manager exists and gives the provider over it, or null when there can be none; the
/// caller then streams nothing. A missing bootstrap is made, and kept in `bootstrap` for the rest of the run.
std::shared_ptr<IRemoteStreamingProvider> Install(std::shared_ptr<StreamingKitBootstrap>& bootstrap,
                                                  const std::string& enterpriseAppId);

} // namespace ViviruZI::Remote::RemoteFeatureInstaller
