#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Http/HttpTypes.h"

namespace ViviruZI::inline Data {

struct HttpResponse {
    /// True for a status from 200 to 299, and for 304.
    bool IsSuccess = false;
    int StatusCode = 0;
    std::string Body;
    std::vector<std::uint8_t> Data;
    /// The status message of an answer that is no success.
    std::string ErrorMessage;
    /// A header that came several times holds its values joined by ", ".
    HttpHeaders Headers;
};

/// A request that got no answer: to a caller that asks only whether it ended, an `OperationCanceled`; to one that asks
/// why, the transport's own reason.
class NoAnswerError : public OperationCanceled {
public:
    NoAnswerError(HttpFailure failure, const std::string& message) : OperationCanceled(message), _failure(failure) {}

    HttpFailure Failure() const { return _failure; }

private:
    HttpFailure _failure;
};

/// Every answer of the server is a response, whatever its status. A request that gets no answer at all (no
/// connection, time-out, abort) ends with a `NoAnswerError`, one whose token fires with `OperationCanceled`, and one
/// whose answer the player refused (a certificate that is not trusted, an address it does not go to) with the
/// transport's `HttpError`.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;

    virtual Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken token) = 0;

    /// Adds the JSON content type unless the headers name one.
    Task<HttpResponse> PostJsonAsync(std::string url, std::string jsonBody, HttpHeaders headers,
                                     CancellationToken token);
    Task<HttpResponse> GetAsync(std::string url, HttpHeaders headers, CancellationToken token);
    /// A GET whose caller reads `Data`.
    Task<HttpResponse> DownloadBinaryAsync(std::string url, HttpHeaders headers, CancellationToken token);
};

} // namespace ViviruZI::inline Data
