#pragma once

#include "Core/Event.h"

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

    struct Native;
    struct Link;

private:
    friend class PeerConnection;
    void MarkOpen(bool open);

    DataChannel(std::string label, std::shared_ptr<Native> native);

    std::string _label;
    std::shared_ptr<Native> _native;
    bool _open = false;
};

} // namespace ViviruZI::Engine
