#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Json/JsonValue.h"
#include "Core/Time/Clock.h"

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace ViviruZI::inline Core {
class HttpTransport;
}

namespace ViviruZI::StreamKit {

/// The service refused a call, or could not be reached.
class ServiceError : public std::runtime_error {
public:
    /// `status` is 0 when no answer came.
    ServiceError(int status, const std::string& message) : std::runtime_error(message), _status(status) {}
    int Status() const { return _status; }

private:
    int _status;
};

/// Calls of the streaming service, each with the cohort's bearer token. Pictures go over a connection of their own,
/// so that a long wait for messages never holds one up.
class ServiceLink : public std::enable_shared_from_this<ServiceLink> {
public:
    explicit ServiceLink(std::string serviceUrl);

    void SetBearerToken(std::string token) { _token = std::move(token); }

    /// POSTs JSON below the service's root and gives the answer's JSON. Throws `ServiceError`.
    Task<JsonValue> Call(std::string path, JsonValue body, CancellationToken token = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(15));
    /// POSTs one encoded picture, with when it was shown, and says whether the service kept it. Throws `ServiceError`.
    Task<bool> SendPicture(std::string path, std::string picture, TimePoint shownAt, CancellationToken token = {});

    /// The header that carries when a picture was shown: milliseconds of the kit's steady clock, which the service
    /// times the picture's place in the stream and its recordings by.
    static constexpr const char* CaptureTimeHeader = "X-Capture-Time";

private:
    Task<JsonValue> Post(std::shared_ptr<HttpTransport> transport, std::string path,
                         std::map<std::string, std::string> headers, std::string body, CancellationToken token,
                         std::chrono::milliseconds timeout);

    std::string _root;
    std::string _token;
    std::shared_ptr<HttpTransport> _calls;
    std::shared_ptr<HttpTransport> _pictures;
};

} // namespace ViviruZI::StreamKit
