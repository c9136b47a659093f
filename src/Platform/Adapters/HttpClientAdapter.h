#pragma once

#include "Data/Services/IHttpClient.h"

#include <memory>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::Platform {

/// `IHttpClient` over a transport of its own.
class HttpClientAdapter final : public IHttpClient {
public:
    HttpClientAdapter();

    Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token) override;

private:
    std::shared_ptr<HttpTransport> _transport;
};

} // namespace ViviruZI::Platform
