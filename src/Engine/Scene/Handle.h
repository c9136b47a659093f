#pragma once

#include <cassert>
#include <memory>

namespace ViviruZI::Engine {

/// How to remember a node or a component: it owns nothing, and reads as null once its target has been destroyed.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T& target) : _target(std::static_pointer_cast<T>(target.shared_from_this())) {}
    Handle(T* target)
    {
        if (target)
            *this = Handle(*target);
    }

    T* Get() const
    {
        const auto target = _target.lock();
        return target && !target->IsDestroyed() ? target.get() : nullptr;
    }

    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const
    {
        assert(Get() && "the target of this handle is gone");
        return *Get();
    }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }

private:
    std::weak_ptr<T> _target;
};

} // namespace ViviruZI::Engine
