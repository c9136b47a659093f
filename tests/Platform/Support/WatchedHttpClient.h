#pragma once

#include "Core/ScopeExit.h"
#include "Platform/Adapters/HttpClientAdapter.h"

#include <memory>

namespace ViviruZI::Testing {

/// The real HTTP client, which also knows whether a request is under way.
class WatchedHttpClient final : public IHttpClient, public std::enable_shared_from_this<WatchedHttpClient> {
public:
    Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token) override
    {
        ++_underWay;
        const ScopeExit done([this] { --_underWay; });
        co_return co_await _real.SendAsync(std::move(request), token);
    }

    bool IsBusy() const { return _underWay > 0; }

private:
    Platform::HttpClientAdapter _real;
    int _underWay = 0;
};

} // namespace ViviruZI::Testing
