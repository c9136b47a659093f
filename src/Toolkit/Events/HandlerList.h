#pragma once

#include "Toolkit/Elements/Element.h"

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace ViviruZI::Toolkit {

/// The event handlers of one element.
class HandlerList {
public:
    void Add(HandlerId id, const std::type_info& type, Phase phase, std::function<void(UiEvent&)> handler);
    void Remove(HandlerId id);
    bool Handles(const std::type_info& type) const;

    /// Calls the handlers for the event until their element, the event's current target, is destroyed. One that is
    /// added meanwhile waits for the next event, and one that is removed is not called any more.
    void Invoke(UiEvent& event, Phase phase) const;

private:
    struct Entry {
        HandlerId Id;
        const std::type_info* Type;
        Phase When;
        std::function<void(UiEvent&)> Handler;
        bool IsRemoved = false;
    };

    std::vector<std::shared_ptr<Entry>> _entries;
};

} // namespace ViviruZI::Toolkit
