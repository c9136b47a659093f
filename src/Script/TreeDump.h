#pragma once

#include "Core/Json/JsonValue.h"

namespace ViviruZI::Script {

/// The root of every document, the topmost first. Each displayed element has "name", "type", "classes", "text",
/// "rect" (screen pixels; null behind the camera), "shown", "enabled" and "children".
JsonValue DumpTree();

} // namespace ViviruZI::Script
