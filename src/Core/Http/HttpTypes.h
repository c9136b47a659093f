#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace ViviruZI::inline Core {

enum class HttpMethod { Get, Post, Head };

using HttpHeaders = std::map<std::string, std::string>;

/// A request whose answer is kept in memory. It never follows a redirect: the redirect's answer is the reply.
struct HttpRequest {
    std::string Url;
    HttpMethod Method = HttpMethod::Get;
    std::string Body;
    HttpHeaders Headers;
    /// Limits connecting and, separately, the whole exchange. Zero is no limit.
    std::chrono::duration<double> TimeoutSeconds = std::chrono::seconds(30);
};

/// What a server answered, whatever its status.
struct HttpReply {
    int StatusCode = 0;
    std::string StatusText;
    /// A header that came more than once holds its values joined with ", ".
    HttpHeaders Headers;
    std::string Body;
};

/// Written by the transport's thread while a download runs; read it from any thread.
struct HttpProgress {
    std::atomic<std::int64_t> BytesReceived = 0;
    /// Zero until the server has announced a length.
    std::atomic<std::int64_t> TotalBytes = 0;
    /// Called on the main thread after bytes have arrived, so that nobody needs to ask. Calls that would pile up while
    /// the main thread is busy are merged into one. Set it before the download starts, or leave it empty. The
    /// transport's thread may be the last to let go of it, so it is to hold nothing that owns the transport.
    std::function<void()> Changed;
};

/// A GET whose body is streamed to a file.
struct HttpDownload {
    std::string Url;
    std::filesystem::path File;
    std::shared_ptr<HttpProgress> Progress;
    /// The download fails when connecting takes this long, or when no byte arrives for this long. Zero is no limit.
    std::chrono::milliseconds StallTimeout = std::chrono::seconds(60);
    /// Whether the file may be fetched from where a redirect points, never from HTTPS to HTTP. Without it, a redirect
    /// fails the download with `HttpFailure::BadStatus`.
    bool FollowRedirects = false;
};

enum class HttpFailure {
    /// A time-out or a connection that broke: the server may have had the request, and acted on it.
    NoAnswer,
    /// No connection could be made, as when nothing listens at the address, so nothing of the request left.
    Unreached,
    /// The device reached no network at all: it is switched off, or no route leads out.
    NoNetwork,
    /// The server's host name was not found, though the device is on a network.
    AddressNotFound,
    /// The server and the device could not agree on a secure connection: a TLS version or a cipher that one of them
    /// refuses.
    Handshake,
    /// The server's certificate was refused: expired, made for another host, or signed by no trusted authority.
    Untrusted,
    /// The address, or one that a redirect led to, is malformed or neither http nor https.
    BadAddress,
    /// A download was answered with a status other than 2xx.
    BadStatus,
    Stalled,
    /// A download's file could not be written.
    Storage,
};

/// The text of an `HttpFailure::AddressNotFound`: it holds no host name, so it can be shown and logged as it is.
constexpr const char* AddressNotFoundText = "The server's address was not found";

class HttpError : public std::runtime_error {
public:
    HttpError(HttpFailure failure, const std::string& message) : std::runtime_error(message), _failure(failure) {}

    HttpFailure Failure() const { return _failure; }

private:
    HttpFailure _failure;
};

} // namespace ViviruZI::inline Core
