#pragma once

#include <gst/gst.h>

#include <string>
#include <vector>

namespace ViviruZI::Engine::Testing {

/// Every buffer that a chain ending in an appsink named "sink" makes, as fast as it makes them; the caller gives back
/// a reference of each.
std::vector<GstBuffer*> MadePackets(const std::string& chain);

} // namespace ViviruZI::Engine::Testing
