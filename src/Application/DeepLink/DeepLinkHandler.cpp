/*
 * Receives the addresses that open the application and raises OnDeepLink for those that end in a
 * code of the right length. The launch address and later activations take the same path through
 * OnUrlReceived, which parses the address and logs it only in redacted form. The address is split
 * by views into the caller's text, and only the final DeepLinkData holds copies.
 */
#include "Application/DeepLink/DeepLinkHandler.h"

#include "Application/LogCategories.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Device/Device.h"

#include <cctype>
#include <charconv>

namespace ViviruZI::Application {
namespace {

constexpr size_t CodeLength = 32;
constexpr auto None = std::string_view::npos;

// The views point into the text given to SplitAddress, so an Address must not outlive it.
struct Address {
    std::string_view Scheme, Host, Folder, LastSegment, Query;
};

/// Takes what follows the first `separator` off the text.
std::string_view CutAfter(std::string_view& text, char separator)
{
    const auto at = text.find(separator);
    // The exchange shortens the text and yields its old value, from which the rest is cut. "a?b"
    // leaves "a" and returns "b"; without a separator the text stays as it is.
    return at == None ? std::string_view() : std::exchange(text, text.substr(0, at)).substr(at + 1);
}

std::optional<Address> SplitAddress(std::string_view url)
{
    constexpr std::string_view SchemeLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.";
    Address address{.Scheme = url.substr(0, url.find_first_not_of(SchemeLetters))};
    url.remove_prefix(address.Scheme.size());
    if (address.Scheme.empty() || !url.starts_with("://"))
        return std::nullopt;
    url.remove_prefix(3);

    // The fragment goes first, so a question mark inside it is not taken for the start of the
    // query.
    CutAfter(url, '#');
    address.Query = CutAfter(url, '?');
    auto authority = url.substr(0, url.find('/'));
    auto path = url.substr(authority.size());
    // Drops any user information. Without an "@", rfind gives npos, and adding one wraps to zero,
    // so nothing is removed.
    authority.remove_prefix(authority.rfind('@') + 1);
    // Leaves out the port; a bracketed IPv6 host keeps its colons and brackets.
    address.Host = authority.substr(0, authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':'));

    // Trailing slashes do not count: "/join/X/" gives the folder "/join" and the last segment "X".
    path = path.substr(0, path.find_last_not_of('/') + 1);
    if (!path.empty()) {
        address.Folder = path.substr(0, path.rfind('/'));
        address.LastSegment = path.substr(address.Folder.size() + 1);
    }
    return address;
}

std::string DecodeQueryValue(std::string_view value)
{
    std::string decoded;
    for (size_t at = 0; at < value.size(); ++at) {
        unsigned char byte = 0;
        const char* digits = value.data() + at + 1;
        // Both digits must exist and be hexadecimal, otherwise the percent sign stays as text.
        // "a%2Bb+c" becomes "a+b c".
        if (value[at] == '%' && at + 2 < value.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            decoded += static_cast<char>(byte);
            at += 2;
        } else {
            decoded += value[at] == '+' ? ' ' : value[at];
        }
    }
    return decoded;
}

// The key matches in any letter case, the last match wins, and the result is empty when there is
// none.
std::string EmailOf(std::string_view query)
{
    std::string email;
    for (const auto& pair : Split(query, '&')) {
        if (StartsWithIgnoreCase(pair, "email="))
            email = DecodeQueryValue(std::string_view(pair).substr(pair.find('=') + 1));
    }
    return email;
}

} // namespace

void DeepLinkHandler::Initialize()
{
    auto& device = Engine::Device::Current();
    _activations = device.OnDeepLinkActivated.Subscribe([this](const std::string& url) { OnUrlReceived(url); });
    // The launch address is handled inside this call, so listeners have to subscribe to OnDeepLink
    // before Initialize.
    if (const auto url = device.LaunchUrl(); !url.empty())
        OnUrlReceived(url);
}

std::optional<DeepLinkData> DeepLinkHandler::Parse(std::string_view url)
{
    const auto address = SplitAddress(url);
    if (!address && !url.empty())
        Log::Warning(Logs::DeepLink, "Parse exception: The text is not an absolute address.");
    // The length is counted in UTF-16 units on the segment as written, before any percent
    // decoding. An empty address is refused without a warning.
    if (!address || Utf16Length(address->LastSegment) != CodeLength)
        return std::nullopt;
    return DeepLinkData{EmailOf(address->Query), std::string(address->LastSegment), std::string(url)};
}

// Leaves out the code, the query with its email, the fragment and any user information, so the
// result can go into the log.
std::string DeepLinkHandler::Redact(std::string_view url)
{
    const auto address = SplitAddress(url);
    return address ? fmt::format("{}://{}{}/<code>", address->Scheme, address->Host, address->Folder)
                   : "<unparseable url>";
}

void DeepLinkHandler::OnUrlReceived(const std::string& url)
{
    Log::Info(Logs::DeepLink, "URL received: {}", Redact(url));
    if (const auto data = Parse(url))
        OnDeepLink.Raise(*data);
    else
        Log::Warning(Logs::DeepLink, "Failed to parse URL: {}", Redact(url));
}

} // namespace ViviruZI::Application
