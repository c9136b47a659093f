#include "Platform/Adapters/HttpClientAdapter.h"

#include "Core/Http/HttpTransport.h"
#include "Core/Log.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

Task<HttpResponse> ToResponse(Task<HttpReply> sending)
{
    HttpReply reply;
    try {
        reply = co_await std::move(sending);
    } catch (const HttpError& error) {
        // The server may well have answered; the player refused it, and callers should say why.
        if (error.Failure() == HttpFailure::BadAddress || error.Failure() == HttpFailure::Untrusted)
            throw;
        Log::Debug(Logs::Http, "No answer: {}", error.what());
        throw OperationCanceled(error.what());
    }

    constexpr int NotModified = 304;
    HttpResponse response{.IsSuccess = reply.StatusCode / 100 == 2 || reply.StatusCode == NotModified,
                          .StatusCode = reply.StatusCode};
    response.Data.assign(reply.Body.begin(), reply.Body.end());
    response.Body = std::move(reply.Body);
    response.Headers = std::move(reply.Headers);
    if (!response.IsSuccess)
        response.ErrorMessage = std::move(reply.StatusText);
    co_return response;
}

} // namespace

HttpClientAdapter::HttpClientAdapter() : _transport(std::make_shared<HttpTransport>()) {}

Task<HttpResponse> HttpClientAdapter::SendAsync(HttpRequest request, CancellationToken token)
{
    return ToResponse(_transport->Send(std::move(request), token));
}

} // namespace ViviruZI::Platform
