/*
 * Runs one data channel for PeerConnection, the friend that can construct it and report state
 * changes through MarkOpen. Messages that come in go through Deliver, which shows their size to
 * `_oversized` before raising Received. Send needs both `_native` and `_open`; Close gives up
 * `_native` for good.
 */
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
    // A refusal may leave `error` null, hence the fallback text in the log.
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
    // From here on MarkOpen returns early, so a state change reported later raises neither Opened
    // nor Closed.
    _native.reset();
    _open = false;
    if (const auto dropped = _oversized.Closed())
        TellOversized(*dropped);
}

void DataChannel::Deliver(std::string message)
{
    const auto seen = _oversized.Received(message.size());
    if (seen.Began)
        Log::Warning(Logs::Plain,
                     "a message longer than the {} bytes that this end takes came on the data channel '{}': it comes "
                     "in pieces that mean nothing alone",
                     OversizedMessages::Largest, _label);
    if (seen.EndedAfter)
        TellOversized(*seen.EndedAfter);
    // An oversized message is only logged: its pieces are raised like others.
    Received.Raise(std::move(message));
}

void DataChannel::TellOversized(std::size_t bytes) const
{
    Log::Warning(Logs::Plain, "the message that was too long for the data channel '{}' had {} bytes or more", _label,
                 bytes);
}

void DataChannel::MarkOpen(bool open)
{
    if (open == _open || !_native)
        return;
    // Set before the events, so that a handler that asks IsOpen or calls Send meets the new state.
    _open = open;
    if (!open)
        if (const auto dropped = _oversized.Closed())
            TellOversized(*dropped);
    if (open)
        Opened.Raise();
    else
        Closed.Raise();
}

} // namespace ViviruZI::Engine
