#pragma once

#include "Core/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

namespace ViviruZI::inline Core {

namespace Detail {

/// The part of an event that does not depend on its arguments, so that it is compiled once.
class HandlerList {
public:
    struct Slot {
        std::shared_ptr<void> Handler;
        bool IsSubscribed = true;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;

    HandlerList();
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;
    ~HandlerList();

    Subscription Add(std::shared_ptr<void> handler);
    void Clear();
    bool IsEmpty() const;

    /// Calls `invoke(handler, context)` for each handler. Any of them may destroy the list.
    void ForEach(void (*invoke)(void* handler, void* context), void* context) const;

private:
    std::shared_ptr<Slots> _slots;
};

} // namespace Detail

/// A notification with any number of handlers, on the main thread. A handler may subscribe, unsubscribe or destroy
/// the sender: one added during a raise waits for the next, and one removed during it is not called any more.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Subscribe(Handler handler) const
    {
        return _handlers.Add(std::make_shared<Handler>(std::move(handler)));
    }

    void Raise(Args... args) const
    {
        auto call = [&](void* handler) { (*static_cast<Handler*>(handler))(args...); };
        _handlers.ForEach([](void* handler, void* context) { (*static_cast<decltype(call)*>(context))(handler); },
                          &call);
    }

    bool HasSubscribers() const { return !_handlers.IsEmpty(); }
    void Clear() { _handlers.Clear(); }

private:
    mutable Detail::HandlerList _handlers;
};

} // namespace ViviruZI::inline Core
