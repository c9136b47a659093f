#pragma once

#include <string_view>

namespace ViviruZI::inline Core {

/// Whether routing tables, in the kernel's text form (the IPv4 table with its heading line, the IPv6 one without),
/// lead anywhere beyond the local links: a default route that is up, rejects nothing and does not end at the loopback
/// device. A device that is on no network has none, so a host name that does not resolve on a device that has one is
/// a name that nobody knows.
bool HasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes);

/// The same for this device's own tables. False when they cannot be read, so that a device that cannot tell is
/// taken to be offline.
bool HasDefaultRoute();

} // namespace ViviruZI::inline Core
