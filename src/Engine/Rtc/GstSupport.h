#pragma once

#include <gst/gst.h>

#include <string>

namespace ViviruZI::Engine::Detail {

/// Starts GStreamer once, for the whole program.
void EnsureGstreamer();

/// Makes an element, or throws `RtcError` naming the plug-in that lacks it.
GstElement* MakeElement(const char* factory, const char* name = nullptr);

/// Parses a chain such as "audioconvert ! opusenc" into a bin with one free sink and one free source pad.
GstElement* MakeChain(const std::string& description);

} // namespace ViviruZI::Engine::Detail
