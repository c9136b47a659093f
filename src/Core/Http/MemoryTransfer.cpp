#include "Core/Http/MemoryTransfer.h"

#include <curl/curl.h>

namespace ViviruZI::inline Core {

MemoryTransfer::MemoryTransfer(const HttpRequest& request) : Transfer(request.Url)
{
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(request.TimeoutSeconds).count();
    CURL* handle = Handle();
    SetRequestHeaders(request.Headers);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, static_cast<long>(request.FollowRedirects));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout));

    if (request.Method == HttpMethod::Post || !request.Body.empty()) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, request.Body.c_str());
    }
    if (request.Method == HttpMethod::Get && !request.Body.empty()) {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
    } else if (request.Method == HttpMethod::Head) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    }
}

} // namespace ViviruZI::inline Core
