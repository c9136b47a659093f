/*
 * Declares a plain user record whose flags all start as false, so a default-constructed user is
 * neither activated nor an administrator.
 */
#pragma once

#include <string>

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::inline Data {

/// A user of the platform.
struct UserData {
    std::string Id;
    bool Activated = false;
    bool IsAdministrator = false;
    bool IsAnonymous = false;
    std::string Email;
    std::string FirstName;
    std::string LastName;
    bool HasAcceptedTermsOfUse = false;

    static JsonMembers<UserData> JsonTable();
    // Compares every member.
    bool operator==(const UserData&) const = default;
};

} // namespace ViviruZI::inline Data
