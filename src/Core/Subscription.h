#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ViviruZI::inline Core {

/// Keeps a handler registered for as long as it lives. It may outlive what it is registered with.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : _unsubscribe(std::move(unsubscribe)) {}
    Subscription(Subscription&& other) noexcept : _unsubscribe(std::exchange(other._unsubscribe, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _unsubscribe = std::exchange(other._unsubscribe, nullptr);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (auto unsubscribe = std::exchange(_unsubscribe, nullptr))
            unsubscribe();
    }

    explicit operator bool() const { return static_cast<bool>(_unsubscribe); }

private:
    std::function<void()> _unsubscribe;
};

/// Subscriptions that end together: `_subscriptions += source.Changed.Subscribe(...)`.
class Subscriptions {
public:
    void operator+=(Subscription subscription) { _held.push_back(std::move(subscription)); }
    void Clear() { std::vector<Subscription>().swap(_held); }
    bool IsEmpty() const { return _held.empty(); }

private:
    std::vector<Subscription> _held;
};

} // namespace ViviruZI::inline Core
