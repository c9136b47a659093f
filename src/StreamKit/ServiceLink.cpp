/*
 * Sends calls and pictures to the streaming service as HTTP POSTs. `Call` and `SendPicture` shape
 * the headers and body and pick a transport; `Post` adds the address and token, waits for the
 * reply and turns a failure into a `ServiceError`. The token is read for each request, so a new
 * one applies from the next `Post`.
 */
#include "StreamKit/ServiceLink.h"

#include "Core/Http/HttpTransport.h"
#include "Core/Http/Redirects.h"

namespace ViviruZI::StreamKit {

ServiceLink::ServiceLink(std::string serviceUrl)
    : _root(std::move(serviceUrl)),
      _calls(std::make_shared<HttpTransport>()),
      _pictures(std::make_shared<HttpTransport>())
{
    while (!_root.empty() && _root.back() == '/')
        _root.pop_back();
}

Task<JsonValue> ServiceLink::Call(std::string path, JsonValue body, CancellationToken token,
                                  std::chrono::milliseconds timeout)
{
    co_return co_await Post(_calls, std::move(path), {{"Content-Type", "application/json"}}, body.Dump(), token,
                            timeout);
}

Task<bool> ServiceLink::SendPicture(std::string path, std::string picture, TimePoint shownAt, CancellationToken token)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(shownAt.time_since_epoch());
    const auto answer =
        co_await Post(_pictures, std::move(path),
                      {{"Content-Type", "video/h264"}, {CaptureTimeHeader, std::to_string(milliseconds.count())}},
                      std::move(picture), token, std::chrono::seconds(10));
    co_return answer["kept"] == JsonValue(true);
}

Task<JsonValue> ServiceLink::Post(std::shared_ptr<HttpTransport> transport, std::string path,
                                  std::map<std::string, std::string> headers, std::string body, CancellationToken token,
                                  std::chrono::milliseconds timeout)
{
    HttpRequest call{
        .Url = _root + "/" + path, .Method = HttpMethod::Post, .Body = std::move(body), .TimeoutSeconds = timeout};
    call.Headers.merge(headers);
    // Until a token is set, requests go out without this header, not with an empty one.
    if (!_token.empty())
        call.Headers["Authorization"] = "Bearer " + _token;

    HttpReply reply;
    // Only an `HttpError` is translated, with 0 because no status came; another kind of exception
    // passes through to the caller.
    try {
        reply = co_await transport->Send(std::move(call), token);
    } catch (const HttpError& error) {
        throw ServiceError(0, error.what());
    }
    // Tested before the status, where a redirect could end up as a bare "HTTP 302".
    if (const auto redirect = NotFollowedRedirect(reply))
        throw ServiceError(reply.StatusCode, *redirect);
    auto answer = JsonValue::TryParse(reply.Body).value_or(JsonValue());
    // Any status but 200 is a failure, even 204. A 403 with {"error": "expired"} throws with that
    // reason, and a 502 with an HTML page, which does not parse as JSON, throws "HTTP 502".
    if (reply.StatusCode != 200) {
        const auto* reason = answer.IsObject() ? answer.Find("error") : nullptr;
        throw ServiceError(reply.StatusCode, reason ? reason->ToText() : "HTTP " + std::to_string(reply.StatusCode));
    }
    co_return answer;
}

} // namespace ViviruZI::StreamKit
