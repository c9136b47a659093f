/*
 * Drives one libcurl easy handle through an HTTP exchange and turns what goes wrong into a single
 * HttpError. Begin makes and configures the handle and lets the derived class add its options;
 * libcurl then calls back with header lines, body bytes and progress ticks, and End judges the
 * result. Exceptions from these steps are caught by Attempt and handed to Fail. Fail keeps the
 * first error, so a cause found inside a callback outlives the general code that libcurl reports
 * for the stopped transfer.
 */
#include "Core/Http/Transfer.h"

#include "Core/Http/Routes.h"
#include "Core/Http/TrustedAuthorities.h"
#include "Core/Text/Strings.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <openssl/x509_vfy.h>

#include <cerrno>
#include <charconv>

namespace ViviruZI::inline Core {
namespace {

constexpr const char* AllowedSchemes = "http,https";
// Takes effect only when a derived class turns redirects on in Prepare, since Open leaves them
// off.
constexpr long MaxRedirects = 10;

/// A redirect may not lead from a secure address to a plain one.
const char* RedirectSchemesFrom(std::string_view url)
{
    return StartsWithIgnoreCase(url, "https://") ? "https" : AllowedSchemes;
}

CURL* CreateHandle()
{
    CURL* handle = curl_easy_init();
    if (!handle) {
        throw HttpError(HttpFailure::NoAnswer, "The HTTP library could not start a transfer");
    }
    return handle;
}

bool IsWebAddress(std::string_view url)
{
    const std::size_t schemeEnd = url.find("://");
    const std::string_view scheme = url.substr(0, schemeEnd);
    return schemeEnd != url.npos && url.find('\0') == url.npos &&
           (EqualsIgnoreCase(scheme, "http") || EqualsIgnoreCase(scheme, "https"));
}

std::string_view WithoutPadding(std::string_view text)
{
    constexpr std::string_view Padding = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Padding);
    return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(Padding) - first + 1);
}

/// HTTP/2 sends no reason phrase, yet failure texts quote one.
std::string_view StandardStatusText(int status)
{
    switch (status) {
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
    }
}

// The system's error number has to be read from the handle that just failed. Results not singled
// out here count as NoAnswer.
HttpFailure FailureOf(CURLcode result, CURL* handle)
{
    if (result == CURLE_UNSUPPORTED_PROTOCOL || result == CURLE_URL_MALFORMAT)
        return HttpFailure::BadAddress;
    long systemError = 0;
    curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
    if (result == CURLE_COULDNT_CONNECT)
        return systemError == ENETUNREACH ? HttpFailure::NoNetwork : HttpFailure::Unreached;
    // A device on no network finds no name either; one on a network has been given a name that nobody knows.
    if (result == CURLE_COULDNT_RESOLVE_HOST)
        return HasDefaultRoute() ? HttpFailure::AddressNotFound : HttpFailure::NoNetwork;
    return HttpFailure::NoAnswer;
}

// "HTTP/1.1 404 Not Found" gives 404 and "Not Found". "HTTP/2 404" has nothing after the number,
// so its text comes from StandardStatusText.
HttpReply ReadStatusLine(std::string_view line)
{
    HttpReply reply;
    const std::string_view status = WithoutPadding(line.substr(std::min(line.find(' '), line.size())));
    const char* codeEnd = std::from_chars(status.data(), status.data() + status.size(), reply.StatusCode).ptr;
    const std::string_view reason = WithoutPadding(status.substr(codeEnd - status.data()));
    reply.StatusText = reason.empty() ? StandardStatusText(reply.StatusCode) : reason;
    return reply;
}

} // namespace

/// No exception may cross libcurl's frames, so every step that it calls runs through here.
template <class Step>
bool Transfer::Attempt(Step step)
{
    try {
        step();
    } catch (const HttpError& error) {
        Fail(error);
    } catch (const std::exception& error) {
        Fail(HttpError(HttpFailure::NoAnswer, error.what()));
    }
    // Also false when an earlier step failed, even if this one went well, so a transfer that has
    // failed stops at its next callback.
    return !_error;
}

// Makes no libcurl call; the handle waits for Begin. The error buffer is zeroed, so that its first
// byte tells End whether libcurl wrote anything.
Transfer::Transfer(std::string_view url)
    : _url(ReplaceAll(std::string(url), " ", "%20")),
      _requestHeaders(nullptr, curl_slist_free_all),
      _errorText(CURL_ERROR_SIZE, '\0'),
      _handle(nullptr, curl_easy_cleanup)
{
    if (!IsWebAddress(url)) {
        throw HttpError(HttpFailure::BadAddress, "Only http and https addresses are supported");
    }
}

Transfer::~Transfer() = default;

void Transfer::Open()
{
    _handle.reset(CreateHandle());
    // libcurl passes the byte count as the third argument; the second is always 1. A lambda
    // without captures converts to the C callback type, so the transfer comes in as self. A return
    // other than size stops the transfer.
    const curl_write_callback onBody = [](char* data, std::size_t, std::size_t size, void* self) -> std::size_t {
        auto& transfer = *static_cast<Transfer*>(self);
        const bool received = transfer.Attempt([&] { transfer.Receive({data, size}); });
        // Set after Receive, so that time spent on handling the bytes does not count as silence.
        transfer._lastActivity = std::chrono::steady_clock::now();
        return received ? size : CURL_WRITEFUNC_ERROR;
    };
    const curl_write_callback onHeader = [](char* data, std::size_t, std::size_t size, void* self) -> std::size_t {
        auto& transfer = *static_cast<Transfer*>(self);
        transfer._lastActivity = std::chrono::steady_clock::now();
        return transfer.Attempt([&] { transfer.ReceiveHeader({data, size}); }) ? size : CURL_WRITEFUNC_ERROR;
    };
    const curl_xferinfo_callback onTick = [](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& transfer = *static_cast<Transfer*>(self);
        // Anything but zero makes libcurl abort the transfer, which is how a stall ends it.
        return transfer.Attempt([&] { transfer.CheckForStall(); }) ? 0 : 1;
    };

    CURL* handle = Handle();
    curl_easy_setopt(handle, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, AllowedSchemes);
    // A redirect would carry the request, and what it holds, to wherever the answer points: only a kind of transfer
    // that asks for it follows one.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, RedirectSchemesFrom(_url));
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, MaxRedirects);
    // Credentials stay with the host that they were given for.
    curl_easy_setopt(handle, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Whatever the system's own configuration allows.
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "NuvaroPlayer");
    // libcurl keeps this pointer, so the buffer has to outlive the handle. It does, as members are
    // destroyed in reverse order and _handle is declared later.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, _errorText.data());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onTick);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    // Without this libcurl never calls onTick, and no stall would be noticed.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    for (const auto& line : _requestHeaderLines) {
        // Appending returns the head of the same list, so ownership is released first; reset would
        // otherwise free the list that it is about to hold. The handle does not copy the list,
        // which therefore stays a member.
        _requestHeaders.reset(curl_slist_append(_requestHeaders.release(), line.c_str()));
    }
    if (_requestHeaders)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, _requestHeaders.get());
}

bool Transfer::Begin()
{
    // Time spent in the queue before this does not count toward a stall.
    _lastActivity = std::chrono::steady_clock::now();
    return Attempt([this] {
        // Open comes first because the others need the handle, and Prepare last, so that a kind of
        // transfer can override what Open set.
        Open();
        TrustAuthorities();
        Prepare();
    });
}

/// On the transfer thread, which may be the first to need the authorities and wait while they are read.
void Transfer::TrustAuthorities()
{
    const auto& authorities = TrustedAuthorities::FromEnvironment();
    if (authorities.IsEmpty())
        return;
    const curl_ssl_ctx_callback addAuthorities = [](CURL*, void* context, void* authorities) {
        static_cast<const TrustedAuthorities*>(authorities)->AddTo(static_cast<ssl_ctx_st*>(context));
        return CURLE_OK;
    };
    curl_easy_setopt(Handle(), CURLOPT_SSL_CTX_FUNCTION, addAuthorities);
    // The set is a static of the process, so this pointer stays valid for as long as the handle
    // may use it.
    curl_easy_setopt(Handle(), CURLOPT_SSL_CTX_DATA, &authorities);
}

void Transfer::End(int curlResult)
{
    const auto result = static_cast<CURLcode>(curlResult);
    if (result == CURLE_PEER_FAILED_VERIFICATION) {
        // Stays X509_V_OK when libcurl recorded no verdict, which CertificateProblemOf reads as a
        // wrong host name.
        long verifyResult = X509_V_OK;
        curl_easy_getinfo(Handle(), CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        Fail(HttpError(HttpFailure::Untrusted, DescribeRefusal(CertificateProblemOf(verifyResult))));
    } else if (result != CURLE_OK) {
        const std::string said = _errorText.front() != '\0' ? _errorText.c_str() : curl_easy_strerror(result);
        if (result == CURLE_SSL_CONNECT_ERROR || result == CURLE_SSL_CIPHER)
            Fail(HttpError(HttpFailure::Handshake, "The server's secure connection was refused: " + said));
        else if (const HttpFailure failure = FailureOf(result, Handle()); failure == HttpFailure::AddressNotFound)
            Fail(HttpError(failure, AddressNotFoundText));
        else
            Fail(HttpError(failure, said));
    } else if (!_error) {
        Attempt([this] { Finish(); });
    }
}

void Transfer::Abandon(std::string reason)
{
    Abandon(HttpError(HttpFailure::NoAnswer, reason));
}

// Changes nothing on a transfer that has already failed: TransferThread abandons one whose Begin
// returned false, and the cause recorded there stays.
void Transfer::Abandon(HttpError error)
{
    Fail(std::move(error));
}

void Transfer::SetRequestHeaders(const std::map<std::string, std::string>& headers)
{
    const auto append = [this](const std::string& line) {
        // A break would end the header and turn the rest of the value into a line of its own.
        if (line.find_first_of("\r\n") != line.npos) {
            throw std::invalid_argument("A request header cannot hold a line break");
        }
        _requestHeaderLines.push_back(line);
    };
    // Without this, libcurl spends a round trip on asking whether a large body is welcome.
    append("Expect:");
    for (const auto& [name, value] : headers) {
        // libcurl drops a header given as "Name:" and sends an empty one for "Name;".
        append(value.empty() ? name + ";" : name + ": " + value);
    }
}

void Transfer::Fail(HttpError error)
{
    if (!_error) {
        _error = std::move(error);
        Discard();
    }
}

void Transfer::ReceiveHeader(std::string_view line)
{
    if (line.starts_with("HTTP/")) {
        // Each status line starts a fresh reply, so the headers of an interim answer such as 100
        // do not mix with those of the final one.
        _reply = ReadStatusLine(line);
    } else if (const std::size_t colon = line.find(':'); colon != line.npos) {
        // A repeated header is joined: two lines with the values "a" and "b" give "a, b". The
        // blank line that ends the headers has no colon and is skipped.
        const auto [header, isFirst] = _reply.Headers.try_emplace(std::string(line.substr(0, colon)));
        header->second.append(isFirst ? "" : ", ").append(WithoutPadding(line.substr(colon + 1)));
    }
}

void Transfer::CheckForStall() const
{
    // A timeout of zero, the default, sets no limit. The clock is looked at only when libcurl
    // ticks, so a stall is noticed a little after the limit.
    if (_stallTimeout.count() > 0 && std::chrono::steady_clock::now() - _lastActivity > _stallTimeout) {
        throw HttpError(HttpFailure::Stalled, fmt::format("No data arrived for {} ms", _stallTimeout.count()));
    }
}

} // namespace ViviruZI::inline Core
