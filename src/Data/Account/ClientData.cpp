/*
 * Pairs JSON keys with the fields of the client structs and looks up a client's features.
 */
#include "Data/Account/ClientData.h"

#include <algorithm>

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<ClientRef> ClientRef::JsonTable()
{
    return {{"id", &ClientRef::Id}};
}

JsonMembers<ClientData> ClientData::JsonTable()
{
    // A new field takes no part in this table until it gets a row, although the defaulted
    // comparison includes it at once.
    return {
        {"id", &ClientData::Id},
        {"appTitle", &ClientData::AppTitle},
        {"appDescription", &ClientData::AppDescription},
        {"logoMobileUrl", &ClientData::LogoMobileUrl},
        {"logoVrUrl", &ClientData::LogoVrUrl},
        {"primaryColor", &ClientData::PrimaryColor},
        {"secondaryColor", &ClientData::SecondaryColor},
        {"features", &ClientData::Features},
    };
}

bool ClientExtensions::HasFeature(const ClientData& client, std::string_view feature)
{
    // The match is exact, including case; an empty list has no feature.
    return std::ranges::find(client.Features, feature) != client.Features.end();
}

} // namespace ViviruZI::inline Data
