/*
 * Sends requests through `HttpTransport` and turns its replies and errors into the application's
 * types. An HTTP error status is an ordinary response with `IsSuccess` false; only a request
 * without a usable answer throws.
 */
#include "Platform/Adapters/HttpClientAdapter.h"

#include "Core/Http/HttpTransport.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

std::optional<std::string> LocationOf(const HttpResponse& response)
{
    // Header names do not depend on case, so "location" matches too.
    for (const auto& [name, value] : response.Headers) {
        if (EqualsIgnoreCase(name, "Location"))
            return value;
    }
    return std::nullopt;
}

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
        // Other failures become `NoAnswerError`, which keeps the kind of failure and its text.
        throw NoAnswerError(error.Failure(), error.what());
    }

    constexpr int NotModified = 304;
    // 200 to 299 succeed, and so does 304, which tells the caller that its copy is still current.
    HttpResponse response{.IsSuccess = reply.StatusCode / 100 == 2 || reply.StatusCode == NotModified,
                          .StatusCode = reply.StatusCode};
    // Copied before the next line moves the body away.
    response.Data.assign(reply.Body.begin(), reply.Body.end());
    response.Body = std::move(reply.Body);
    response.Headers = std::move(reply.Headers);
    if (!response.IsSuccess)
        response.ErrorMessage = std::move(reply.StatusText);
    // A 302 ends up with its status text followed by the target, since the redirect itself is
    // handed back as a failure.
    if (const auto location = LocationOf(response); location && reply.StatusCode / 100 == 3)
        response.ErrorMessage += fmt::format(" to {}, which is not followed", *location);
    co_return response;
}

} // namespace

HttpClientAdapter::HttpClientAdapter() : _transport(std::make_shared<HttpTransport>()) {}

Task<HttpResponse> HttpClientAdapter::SendAsync(HttpRequest request, CancellationToken token)
{
    return ToResponse(_transport->Send(std::move(request), token));
}

} // namespace ViviruZI::Platform
