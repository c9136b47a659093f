#include "Core/Http/MemoryTransfer.h"

#include <curl/curl.h>

namespace ViviruZI::inline Core {

MemoryTransfer::MemoryTransfer(const HttpCall& call) : Transfer(call.Url)
{
    CURL* handle = Handle();
    SetRequestHeaders(call.Headers);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, static_cast<long>(call.FollowRedirects));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(call.Timeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(call.Timeout.count()));

    if (call.Method == HttpMethod::Post || !call.Body.empty()) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.Body.size()));
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, call.Body.c_str());
    }
    if (call.Method == HttpMethod::Get && !call.Body.empty()) {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
    } else if (call.Method == HttpMethod::Head) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    }
}

} // namespace ViviruZI::inline Core
