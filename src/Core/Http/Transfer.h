#pragma once

#include "Core/Http/HttpTypes.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct curl_slist;

namespace ViviruZI::inline Core {

/// One exchange with a server and the libcurl handle that carries it out, which `Begin` makes. It belongs to the
/// transport's thread from `Begin` until `End` or `Abandon`, and to the main thread before and after.
class Transfer {
public:
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    virtual ~Transfer();

    void* Handle() const { return _handle.get(); }

    /// False when the transfer failed before anything was sent.
    bool Begin();
    void End(int curlResult);
    void Abandon(std::string reason);
    void Abandon(HttpError error);

    const std::optional<HttpError>& Error() const { return _error; }

protected:
    /// Throws `HttpError` for an address that is neither http nor https.
    explicit Transfer(std::string_view url);

    /// The three steps may throw `HttpError`, which fails the transfer. `Finish` runs only when all went well so far.
    /// `Prepare` sets the handle's options of the kind of transfer.
    virtual void Prepare() {}
    virtual void Receive(std::string_view bytes) = 0;
    virtual void Finish() {}
    /// Runs once after a failure, to undo what the steps did.
    virtual void Discard() {}

    /// Before `Begin`.
    void SetRequestHeaders(const std::map<std::string, std::string>& headers);
    void SetStallTimeout(std::chrono::milliseconds timeout) { _stallTimeout = timeout; }

    /// Status and headers of the latest answer: a redirect's are replaced by those of its target.
    HttpReply _reply;

private:
    void TrustAuthorities();
    template <class Step>
    bool Attempt(Step step);
    void Open();
    void Fail(HttpError error);
    void ReceiveHeader(std::string_view line);
    void CheckForStall() const;

    std::string _url;
    std::vector<std::string> _requestHeaderLines;
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> _requestHeaders;
    std::string _errorText;
    std::unique_ptr<void, void (*)(void*)> _handle;
    std::optional<HttpError> _error;
    std::chrono::milliseconds _stallTimeout{0};
    std::chrono::steady_clock::time_point _lastActivity;
};

} // namespace ViviruZI::inline Core
