#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::AvatarService {

/// A far end's host candidates under names in place of their addresses, as a browser gives them to a page that may not
/// see the device's addresses (a random "….local" name that only multicast DNS would answer, and nothing here does).
/// The same address always gets the same name; other candidates pass as they are.
class HostNames {
public:
    /// One candidate ("candidate:…" or "a=candidate:…"), or every candidate line of a description.
    std::string Hide(std::string_view text);

private:
    std::string NameOf(std::string_view address);

    std::vector<std::pair<std::string, std::string>> _names;
};

} // namespace ViviruZI::AvatarService
