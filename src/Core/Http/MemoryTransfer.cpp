/*
 * Sets up libcurl for a request that is held in memory, feeding its body through callbacks that
 * share the count of bytes sent.
 */
#include "Core/Http/MemoryTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>

namespace ViviruZI::inline Core {

// The base class is initialised first, so it reads the URL before the request is moved from.
MemoryTransfer::MemoryTransfer(HttpRequest request) : Transfer(request.Url), _request(std::move(request))
{
    SetRequestHeaders(_request.Headers);
}

void MemoryTransfer::Prepare()
{
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds>(_request.TimeoutSeconds).count();
    CURL* handle = Handle();
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    // A POST counts as having a body even when it is empty, and is then sent with length 0.
    const bool hasBody = _request.Method == HttpMethod::Post || !_request.Body.empty();
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout));

    if (hasBody) {
        const curl_read_callback onRead = [](char* buffer, std::size_t, std::size_t size, void* self) -> std::size_t {
            auto& transfer = *static_cast<MemoryTransfer*>(self);
            // Each call continues where the last one stopped: 10 bytes with room for 4 go out as
            // 4, 4 and 2.
            const std::string_view rest = std::string_view(transfer._request.Body).substr(transfer._bodySent);
            const std::size_t count = std::min(size, rest.size());
            std::copy_n(rest.data(), count, buffer);
            transfer._bodySent += count;
            return count;
        };
        const curl_seek_callback onSeek = [](void* self, curl_off_t offset, int origin) {
            const auto& transfer = *static_cast<const MemoryTransfer*>(self);
            // A rewind to the start is granted only while nothing has gone out; after the first
            // byte it fails, and the body cannot be sent twice.
            return transfer._bodySent == 0 && offset == 0 && origin == SEEK_SET ? CURL_SEEKFUNC_OK : CURL_SEEKFUNC_FAIL;
        };
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.Body.size()));
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, onRead);
        curl_easy_setopt(handle, CURLOPT_READDATA, this);
        curl_easy_setopt(handle, CURLOPT_SEEKFUNCTION, onSeek);
        curl_easy_setopt(handle, CURLOPT_SEEKDATA, this);
    }
    if (_request.Method == HttpMethod::Get && !_request.Body.empty()) {
        // CURLOPT_POST above made this a POST; this changes only the method's name, and the body
        // still goes out.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "GET");
    } else if (_request.Method == HttpMethod::Head) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    }
}

} // namespace ViviruZI::inline Core
