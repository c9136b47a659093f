#pragma once

#include <functional>
#include <thread>

namespace ViviruZI::Engine {

/// Tells when the device's addresses change, as the system's routing socket announces it: an address added or removed,
/// an interface going up or down, or a route changed (a new network's default route comes after its address). A burst
/// of such changes (a network left and another joined) is told once, after a moment of calm. The listener runs on a
/// thread of this watch's own; the watch sees the network namespace of the thread that makes it.
class AddressWatch {
public:
    /// How long the announcements have to pause before the change is told.
    static constexpr int CalmMilliseconds = 100;

    /// Throws `RtcError` when the system gives no routing socket.
    explicit AddressWatch(std::function<void()> changed);
    AddressWatch(const AddressWatch&) = delete;
    AddressWatch& operator=(const AddressWatch&) = delete;
    /// Waits for a listener that is running.
    ~AddressWatch();

private:
    void Run();

    std::function<void()> _changed;
    int _socket = -1;
    int _stop = -1;
    std::thread _thread;
};

} // namespace ViviruZI::Engine
