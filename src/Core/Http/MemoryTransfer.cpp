#include "Core/Http/MemoryTransfer.h"

#include <curl/curl.h>

namespace ViviruZI::inline Core {

MemoryTransfer::MemoryTransfer(HttpRequest request) : Transfer(request.Url), _request(std::move(request))
{
    SetRequestHeaders(_request.Headers);
}

void MemoryTransfer::Prepare()
{
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(_request.TimeoutSeconds).count();
    CURL* handle = Handle();
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    // A redirect would carry the body, and what it holds, to wherever the answer points.
    const bool hasBody = _request.Method == HttpMethod::Post || !_request.Body.empty();
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, static_cast<long>(_request.FollowRedirects && !hasBody));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout));

    if (hasBody) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.Body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, _request.Body.c_str());
    }
    if (_request.Method == HttpMethod::Get && !_request.Body.empty()) {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
    } else if (_request.Method == HttpMethod::Head) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    }
}

} // namespace ViviruZI::inline Core
