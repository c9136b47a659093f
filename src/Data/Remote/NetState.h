#pragma once

#include "Core/Json/EnumTable.h"

namespace ViviruZI::inline Data {

/// The state of a streaming session.
enum class NetState { Idle, Connecting, Connected, Disconnecting, Error };
EnumTable DescribeEnum(NetState);

} // namespace ViviruZI::inline Data
