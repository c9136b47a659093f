#include "Engine/Rtc/DataChannel.h"

#include "Engine/Rtc/PeerPipeline.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"

namespace ViviruZI::Engine {

DataChannel::DataChannel(std::string label, std::shared_ptr<Native> native)
    : _label(std::move(label)), _native(std::move(native))
{
}

DataChannel::~DataChannel() = default;

void DataChannel::Send(const std::string& text)
{
    if (!_native || !_open)
        return;
    GError* error = nullptr;
    if (!gst_webrtc_data_channel_send_string_full(_native->Channel, text.c_str(), &error)) {
        Log::Warning(Logs::Plain, "a message of {} bytes on the data channel '{}' was not sent: {}", text.size(),
                     _label, error ? error->message : "the stack refused it");
        g_clear_error(&error);
    }
}

void DataChannel::Close()
{
    if (!_native)
        return;
    gst_webrtc_data_channel_close(_native->Channel);
    _native.reset();
    _open = false;
}

void DataChannel::MarkOpen(bool open)
{
    if (open == _open || !_native)
        return;
    _open = open;
    if (open)
        Opened.Raise();
    else
        Closed.Raise();
}

} // namespace ViviruZI::Engine
