#pragma once

#include "Application/DeepLink/DeepLinkHandler.h"
#include "Core/Async/Task.h"

namespace ViviruZI::inline Data {
struct SessionData;
}
namespace ViviruZI::Platform {
class PlatformClient;
}

namespace ViviruZI::Application {

class Navigator;

/// Signs in with a link's code, opens Home, and then the first scenario or course that the link's session names.
class DeepLinkSignIn : public std::enable_shared_from_this<DeepLinkSignIn> {
public:
    DeepLinkSignIn(std::shared_ptr<Platform::PlatformClient> platform, std::shared_ptr<Navigator> navigator);

    Task<> HandleDeepLinkAsync(DeepLinkData link);

private:
    Task<bool> SignInAsync(std::string longCode);
    Task<> OpenFirstResourceAsync(SessionData session);

    std::shared_ptr<Platform::PlatformClient> _platform;
    std::shared_ptr<Navigator> _navigator;
};

} // namespace ViviruZI::Application
