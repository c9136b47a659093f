#pragma once

#include <gst/gst.h>

#include <functional>
#include <string>
#include <string_view>

namespace ViviruZI::Engine::Detail {

/// Starts GStreamer once, for the whole program.
void EnsureGstreamer();

/// Makes an element, or throws `RtcError` naming the plug-in that lacks it.
GstElement* MakeElement(const char* factory, const char* name = nullptr);

/// Parses a chain such as "audioconvert ! opusenc" into a bin with one free sink and one free source pad.
GstElement* MakeChain(const std::string& description);

/// The nick of an enumerated property's value, such as "closed".
std::string_view NickOf(GObject* object, const char* property);

/// Runs work that takes a pipeline down, which waits for the pipeline's threads, on a thread of its own. The program
/// waits for all of it before it ends (`PeerConnection::WaitForTeardowns`).
void TearDownLater(std::function<void()> work);
void WaitForTeardowns();

/// The name of the factory that made an element, or empty.
std::string_view FactoryNameOf(GstElement* element);

/// Each buffer and buffer list that passes the element's static pad goes by `watch` as well; `release` frees `data`
/// with the pad.
void WatchBuffers(GstElement* element, const char* padName, GstPadProbeCallback watch, gpointer data,
                  GDestroyNotify release = nullptr);

} // namespace ViviruZI::Engine::Detail
