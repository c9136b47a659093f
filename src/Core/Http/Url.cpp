#include "Core/Http/Url.h"

#include "Core/Text/Strings.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

namespace ViviruZI::inline Core {
namespace {

std::string PartOf(CURLU* address, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(address, part, &text, 0) != CURLUE_OK)
        return {};
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
    return text;
}

std::optional<Url> ParseWithLibrary(const std::string& text)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> address(curl_url(), curl_url_cleanup);
    if (curl_url_set(address.get(), CURLUPART_URL, text.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE) != CURLUE_OK)
        return std::nullopt;

    const auto scheme = PartOf(address.get(), CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https")
        return std::nullopt;

    const auto host = PartOf(address.get(), CURLUPART_HOST);
    const auto port = PartOf(address.get(), CURLUPART_PORT);
    return Url{PartOf(address.get(), CURLUPART_URL), host, scheme + "://" + host + (port.empty() ? "" : ":" + port)};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// A number of 1 to `largest` with no leading zero, which libcurl would write back unchanged.
bool IsPlainNumber(std::string_view text, int largest)
{
    int value = 0;
    return !text.empty() && text.front() != '0' && text.find_first_not_of("0123456789") == text.npos &&
           std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc() && value <= largest;
}

/// Lower-case names of letters, digits and hyphens, or four numbers, which libcurl keeps as they are.
bool IsPlainHost(std::string_view host)
{
    const auto labels = Split(host, '.');
    for (const auto& label : labels) {
        if (label.empty() || label.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != label.npos)
            return false;
    }
    // libcurl writes a host that ends in a number as an IPv4 address.
    if (!IsDigit(labels.back().front()))
        return true;
    const auto isByte = [](const std::string& label) { return label == "0" || IsPlainNumber(label, 255); };
    return labels.size() == 4 && std::ranges::all_of(labels, isByte);
}

/// A path without escapes, blanks, query, fragment or dot segments, which libcurl keeps as it is.
bool IsPlainPath(std::string_view path)
{
    constexpr std::string_view Allowed =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~!$&'()*+,;=:@/";
    if (path.find_first_not_of(Allowed) != path.npos)
        return false;
    const auto segments = Split(path, '/');
    return std::ranges::none_of(segments, [](const std::string& segment) { return segment == "." || segment == ".."; });
}

/// The plain addresses that the program meets as it starts, a server's "https://host:port/path", are read without
/// libcurl, as libcurl would read them, so that the start does not wait for the library to be loaded.
std::optional<Url> ParsePlain(std::string_view text)
{
    std::string_view scheme;
    for (const std::string_view known : {"http", "https"}) {
        if (text.starts_with(known) && text.substr(known.size()).starts_with("://"))
            scheme = known;
    }
    if (scheme.empty())
        return std::nullopt;

    const std::string_view rest = text.substr(scheme.size() + 3);
    const std::string_view authority = rest.substr(0, rest.find('/'));
    const std::string_view path = rest.substr(authority.size());
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (!IsPlainHost(host) || !IsPlainPath(path) ||
        (colon != authority.npos && !IsPlainNumber(authority.substr(colon + 1), 65535)))
        return std::nullopt;
    return Url{std::string(text) + (path.empty() ? "/" : ""), std::string(host),
               std::string(scheme) + "://" + std::string(authority)};
}

} // namespace

std::optional<Url> Url::Parse(const std::string& text)
{
    if (auto plain = ParsePlain(text))
        return plain;
    return ParseWithLibrary(text);
}

} // namespace ViviruZI::inline Core
