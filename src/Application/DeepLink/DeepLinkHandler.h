#pragma once

#include "Core/Event.h"

#include <optional>
#include <string>
#include <string_view>

namespace ViviruZI::Application {

struct DeepLinkData {
    /// Whom the code was issued for; empty when the link does not say.
    std::string Email;
    std::string LongCode;
    /// Holds the code, so it is never logged.
    std::string RawUrl;
};

/// Recognises sign-in links: an absolute address whose path ends in a code of 32 characters.
class DeepLinkHandler {
public:
    Event<const DeepLinkData&> OnDeepLink;

    /// Handles the link that the application was opened with, and from then on those that are handed to it.
    void Initialize();

    static std::optional<DeepLinkData> Parse(std::string_view url);
    /// The address without its code, port, user, query and fragment.
    static std::string Redact(std::string_view url);

private:
    void OnUrlReceived(const std::string& url);

    Subscription _activations;
};

} // namespace ViviruZI::Application
