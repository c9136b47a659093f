#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::inline Data {

struct ClientRef {
    std::string Id;

    static JsonMembers<ClientRef> JsonTable();
    bool operator==(const ClientRef&) const = default;
};

/// A client organisation's branding and features.
struct ClientData {
    std::string Id;
    /// Shown as the organisation's name. Where it is absent the id stands in.
    std::optional<std::string> AppTitle;
    std::string AppDescription;
    std::string LogoMobileUrl;
    std::string LogoVrUrl;
    /// Hexadecimal colour text, the theme colour of a run.
    std::string PrimaryColor;
    std::string SecondaryColor;
    std::vector<std::string> Features;

    static JsonMembers<ClientData> JsonTable();
    bool operator==(const ClientData&) const = default;
};

inline namespace ClientExtensions {

bool HasFeature(const ClientData& client, std::string_view feature);

}

} // namespace ViviruZI::inline Data
