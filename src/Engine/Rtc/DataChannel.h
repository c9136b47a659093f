#pragma once

#include "Core/Event.h"
#include "Engine/Rtc/OversizedMessages.h"

#include <memory>
#include <string>

namespace ViviruZI::Engine {

class PeerConnection;

/// A WebRTC data channel of text messages. Its events come on the main thread.
class DataChannel {
public:
    DataChannel(const DataChannel&) = delete;
    DataChannel& operator=(const DataChannel&) = delete;
    ~DataChannel();

    Event<> Opened;
    /// Text and binary messages alike, as bytes.
    Event<std::string> Received;
    Event<> Closed;

    const std::string& Label() const { return _label; }
    bool IsOpen() const { return _open; }

    void Send(const std::string& text);
    void Close();

    /// A message as the stack hands it over, on the main thread: raises `Received`.
    void Deliver(std::string message);

    struct Native;
    struct Link;

private:
    friend class PeerConnection;
    void MarkOpen(bool open);
    void TellOversized(std::size_t bytes) const;

    DataChannel(std::string label, std::shared_ptr<Native> native);

    std::string _label;
    std::shared_ptr<Native> _native;
    bool _open = false;
    OversizedMessages _oversized;
};

} // namespace ViviruZI::Engine
