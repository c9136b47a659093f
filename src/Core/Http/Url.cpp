#include "Core/Http/Url.h"

#include <curl/curl.h>

#include <memory>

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

} // namespace

std::optional<Url> Url::Parse(const std::string& text)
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

} // namespace ViviruZI::inline Core
