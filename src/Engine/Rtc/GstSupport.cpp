#include "Engine/Rtc/GstSupport.h"

#include "Engine/Rtc/RtcTypes.h"

#include <mutex>

namespace ViviruZI::Engine::Detail {

void EnsureGstreamer()
{
    static std::once_flag started;
    std::call_once(started, [] { gst_init(nullptr, nullptr); });
}

GstElement* MakeElement(const char* factory, const char* name)
{
    EnsureGstreamer();
    auto* element = gst_element_factory_make(factory, name);
    if (!element)
        throw RtcError(std::string("the media stack has no '") + factory + "': is its GStreamer plug-in installed?");
    return element;
}

GstElement* MakeChain(const std::string& description)
{
    EnsureGstreamer();
    GError* error = nullptr;
    auto* bin = gst_parse_bin_from_description(description.c_str(), true, &error);
    if (!bin) {
        std::string reason = error ? error->message : "it does not parse";
        if (error)
            g_error_free(error);
        throw RtcError("the media stack cannot make '" + description + "': " + reason);
    }
    if (error)
        g_error_free(error);
    return bin;
}

} // namespace ViviruZI::Engine::Detail
