/*
 * Keeps an element's handlers as shared entries, so that `Invoke` can work from its own copy while
 * the list changes.
 */
#include "Toolkit/Events/HandlerList.h"

#include <algorithm>

namespace ViviruZI::Toolkit {

void HandlerList::Add(HandlerId id, const std::type_info& type, Phase phase, std::function<void(UiEvent&)> handler)
{
    _entries.push_back(std::make_shared<Entry>(Entry{id, &type, phase, std::move(handler)}));
}

void HandlerList::Remove(HandlerId id)
{
    const auto found = std::ranges::find(_entries, id, &Entry::Id);
    if (found == _entries.end())
        return;
    // What the handler has captured goes only once the list is in order again.
    const auto removed = *found;
    // An `Invoke` under way may still hold this entry in its copy; the flag makes it skip the
    // handler.
    removed->IsRemoved = true;
    _entries.erase(found);
}

bool HandlerList::Handles(const std::type_info& type) const
{
    return std::ranges::any_of(_entries, [&](const auto& entry) { return *entry->Type == type; });
}

void HandlerList::Invoke(UiEvent& event, Phase phase) const
{
    // Past this copy no member is read, so a handler may change the list or destroy its owner.
    std::vector<std::shared_ptr<Entry>> matching;
    for (const auto& entry : _entries)
        if (entry->When == phase && *entry->Type == typeid(event))
            matching.push_back(entry);
    for (const auto& entry : matching)
        if (!entry->IsRemoved && event.CurrentTarget)
            entry->Handler(event);
}

} // namespace ViviruZI::Toolkit
