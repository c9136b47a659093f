/*
 * Ties both tokens of a grant to the JSON keys they travel under.
 */
#include "Data/Account/TokenData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<TokenData> TokenData::JsonTable()
{
    return {{"accessToken", &TokenData::AccessToken}, {"refreshToken", &TokenData::RefreshToken}};
}

} // namespace ViviruZI::inline Data
