#pragma once

#include <string_view>

/// The custom events that a device can send over its streaming session.
namespace ViviruZI::inline Data::RemoteEventNames {

inline constexpr std::string_view DeviceState = "DeviceState";
inline constexpr std::string_view AttemptState = "AttemptState";
inline constexpr std::string_view ActivityState = "ActivityState";

} // namespace ViviruZI::inline Data::RemoteEventNames
