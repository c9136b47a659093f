/*
 * Keeps an event's handlers in shared slots, so that handlers can be added, removed or cleared
 * while they are being called.
 */
#include "Core/Event.h"

namespace ViviruZI::inline Core::Detail {

HandlerList::HandlerList() = default;
HandlerList::~HandlerList() = default;

Subscription HandlerList::Add(std::shared_ptr<void> handler)
{
    if (!_slots)
        _slots = std::make_shared<Slots>();
    _slots->push_back(std::make_shared<Slot>(Slot{std::move(handler)}));
    // Weak pointers let a subscription outlive the list and do nothing then.
    return Subscription([weakSlots = std::weak_ptr(_slots), weakSlot = std::weak_ptr(_slots->back())] {
        const auto slot = weakSlot.lock();
        if (!slot)
            return;
        // A running ForEach walks its own copy, so erasing alone would not stop the call; the flag
        // does.
        slot->IsSubscribed = false;
        if (const auto slots = weakSlots.lock())
            std::erase(*slots, slot);
    });
}

void HandlerList::Clear()
{
    if (const auto slots = std::exchange(_slots, nullptr)) {
        for (const auto& slot : *slots)
            slot->IsSubscribed = false;
    }
}

bool HandlerList::IsEmpty() const
{
    return !_slots || _slots->empty();
}

void HandlerList::ForEach(void (*invoke)(void*, void*), void* context) const
{
    if (IsEmpty())
        return;
    // The copy keeps the slots alive even if a handler destroys the list.
    for (const auto& slot : Slots(*_slots)) {
        if (slot->IsSubscribed)
            invoke(slot->Handler.get(), context);
    }
}

} // namespace ViviruZI::inline Core::Detail
