/*
 * Builds the convenience requests on top of the one virtual `SendAsync`, so that an implementation
 * supplies only that and its handling of answers, failures and cancellation holds for these
 * requests too.
 */
#include "Data/Services/IHttpClient.h"

#include <utility>

namespace ViviruZI::inline Data {

Task<HttpResponse> IHttpClient::PostJsonAsync(std::string url, std::string jsonBody, HttpHeaders headers,
                                              CancellationToken token)
{
    // `try_emplace` leaves a content type that the caller has already set, where an assignment
    // would overwrite it.
    headers.try_emplace("Content-Type", "application/json");
    return SendAsync(
        {.Url = std::move(url), .Method = HttpMethod::Post, .Body = std::move(jsonBody), .Headers = std::move(headers)},
        std::move(token));
}

Task<HttpResponse> IHttpClient::GetAsync(std::string url, HttpHeaders headers, CancellationToken token)
{
    return SendAsync({.Url = std::move(url), .Headers = std::move(headers)}, std::move(token));
}

Task<HttpResponse> IHttpClient::DownloadBinaryAsync(std::string url, HttpHeaders headers, CancellationToken token)
{
    return GetAsync(std::move(url), std::move(headers), std::move(token));
}

} // namespace ViviruZI::inline Data
