#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace ViviruZI::Toolkit {

class Element;

/// What the handles of one element share. It outlives the element.
struct ElementLife {
    /// Null once the memory is returned, which is never before the end of the frame.
    Element* Target = nullptr;
    bool IsDestroyed = false;
    bool IsOwned = false;
};

[[noreturn]] void ThrowDeadElement();

/// A weak handle to an element: copy it, store it and capture it in handlers freely.
///
/// It turns false when the element is destroyed. Calls through it stay harmless until the end of that frame and
/// throw `std::logic_error` afterwards.
template <class T = Element>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* element) : _element(element), _life(element ? element->Life() : nullptr) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : _element(other.HasMemory() ? other._element : nullptr), _life(other._life)
    {
    }

    /// Null when the handle is empty or the element is destroyed.
    T* Get() const { return _life && !_life->IsDestroyed ? _element : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const
    {
        if (!HasMemory()) {
            ThrowDeadElement();
        }
        return _element;
    }
    T& operator*() const { return *operator->(); }

    /// The same element as a more derived type; empty when it is not one.
    template <class U>
    Ref<U> As() const
    {
        return dynamic_cast<U*>(Get());
    }

    /// Shorthands for building trees in code. They keep the handle's type, so that they can be chained.
    Ref WithName(std::string_view name) const { return (*this)->SetName(name), *this; }
    Ref WithClass(std::string_view classes) const { return (*this)->AddClass(classes), *this; }
    Ref WithStyle(std::string_view declarations) const { return (*this)->Style().Parse(declarations), *this; }
    Ref Unpickable() const { return (*this)->SetPickable(false), *this; }

    /// Handles are equal when they refer to the same element, also after its destruction.
    template <class U>
    bool operator==(const Ref<U>& other) const
    {
        return Identity() == other.Identity();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator<(const Ref& other) const { return std::less<>{}(Identity(), other.Identity()); }
    const ElementLife* Identity() const { return _life.get(); }

private:
    template <class>
    friend class Ref;
    template <class>
    friend class Owned;

    bool HasMemory() const { return _life && _life->Target; }

    T* _element = nullptr;
    std::shared_ptr<ElementLife> _life;
};

void TakeOwnership(ElementLife& life);
void DestroyOwned(ElementLife& life);

/// The one owner of an element, usually a view's root or an element that waits in a pool.
///
/// The element lives on while it has no parent, and survives the destruction of a parent. When the owner goes, the
/// element is destroyed with its subtree, so none of its handlers or scheduled items can reach a dead view.
template <class T = Element>
class Owned : public Ref<T> {
public:
    Owned() = default;

    template <class U>
        requires std::convertible_to<U*, T*>
    Owned(const Ref<U>& element) : Ref<T>(element)
    {
        if (this->_life) {
            TakeOwnership(*this->_life);
        }
    }

    Owned(Owned&& other) noexcept { Swap(other); }
    Owned& operator=(Owned&& other) noexcept
    {
        Owned taken(std::move(other));
        Swap(taken);
        return *this;
    }

    ~Owned()
    {
        if (this->_life) {
            DestroyOwned(*this->_life);
        }
    }

    /// Destroys the element now.
    void Reset() { *this = Owned(); }

private:
    void Swap(Owned& other) noexcept
    {
        std::swap(this->_element, other._element);
        std::swap(this->_life, other._life);
    }
};

} // namespace ViviruZI::Toolkit

template <class T>
struct std::hash<ViviruZI::Toolkit::Ref<T>> {
    std::size_t operator()(const ViviruZI::Toolkit::Ref<T>& element) const noexcept
    {
        return std::hash<const void*>{}(element.Identity());
    }
};
