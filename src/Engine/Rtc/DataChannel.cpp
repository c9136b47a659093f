#include "Engine/Rtc/DataChannel.h"

#include "Engine/Rtc/PeerPipeline.h"

namespace ViviruZI::Engine {

DataChannel::DataChannel(std::string label, std::shared_ptr<Native> native)
    : _label(std::move(label)), _native(std::move(native))
{
}

DataChannel::~DataChannel() = default;

void DataChannel::Send(const std::string& text)
{
    if (_native && _open)
        gst_webrtc_data_channel_send_string(_native->Channel, text.c_str());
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
