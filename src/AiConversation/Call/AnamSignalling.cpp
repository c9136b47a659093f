/*
 * Bridges a WebSocket's callbacks to a main thread that polls. The callbacks write the opened
 * flag, the received messages and the fault into a block shared under one mutex, and the polling
 * methods read them from there. `Connect` comes first, as sending does nothing without a socket.
 * The socket pointer and the disposed flag lie outside the lock, so they belong to the calling
 * thread alone.
 */
#include "AiConversation/Call/AnamSignalling.h"

#include "Core/Net/WebSocket.h"

namespace ViviruZI::AiConversation {

AnamSignalling::AnamSignalling() = default;

AnamSignalling::~AnamSignalling()
{
    Dispose();
}

void AnamSignalling::Connect(const std::string& url)
{
    // One object serves one socket: a second call, or one after `Dispose`, does nothing.
    if (_socket || _disposed)
        return;
    // Weak, so that a callback arriving after this object has gone finds nothing to lock and drops
    // its news.
    std::weak_ptr<Queues> queues = _queues;
    _socket = WebSocket::Connect(url,
                                 {
                                     .Opened =
                                         [queues] {
                                             if (auto held = queues.lock()) {
                                                 std::lock_guard lock(held->Lock);
                                                 held->Opened = true;
                                             }
                                         },
                                     .Received =
                                         [queues](std::string text) {
                                             if (auto held = queues.lock()) {
                                                 std::lock_guard lock(held->Lock);
                                                 held->Received.push_back(std::move(text));
                                             }
                                         },
                                     .Stopped =
                                         [queues](std::optional<std::string> failure) {
                                             if (auto held = queues.lock()) {
                                                 std::lock_guard lock(held->Lock);
                                                 // A stop without a failure still sets the fault, so
                                                 // a quiet close does not go unnoticed by the poller.
                                                 held->Fault =
                                                     failure.value_or("the server closed the signalling socket");
                                             }
                                         },
                                 },
                                 MaxMessageBytes);
}

bool AnamSignalling::IsOpen() const
{
    return _socket && !_disposed && _socket->IsOpen();
}

bool AnamSignalling::HasOpened() const
{
    std::lock_guard lock(_queues->Lock);
    return _queues->Opened;
}

void AnamSignalling::Send(std::string json)
{
    if (_socket && !_disposed)
        _socket->Send(std::move(json));
}

std::optional<std::string> AnamSignalling::TryReceive()
{
    std::lock_guard lock(_queues->Lock);
    if (_queues->Received.empty())
        return std::nullopt;
    auto message = std::move(_queues->Received.front());
    _queues->Received.pop_front();
    return message;
}

std::optional<std::string> AnamSignalling::Fault() const
{
    std::lock_guard lock(_queues->Lock);
    return _queues->Fault;
}

void AnamSignalling::Dispose()
{
    // The flag is set before the close, so a repeated call, such as the destructor's after an
    // explicit one, returns here. Messages already received can still be taken.
    if (std::exchange(_disposed, true))
        return;
    if (auto socket = std::move(_socket))
        socket->Close(1000, "bye");
}

} // namespace ViviruZI::AiConversation
