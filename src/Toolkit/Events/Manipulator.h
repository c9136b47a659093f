#pragma once

#include "Toolkit/Elements/Element.h"

#include <vector>

namespace ViviruZI::Toolkit {

/// A reusable piece of event handling, added with `Element::AddManipulator`. Its handlers go when it is removed.
class Manipulator {
public:
    virtual ~Manipulator() = default;

    const Ref<>& Target() const { return _target; }

protected:
    /// Called once the target is known; registers the handlers with `Handle`.
    virtual void RegisterCallbacksOnTarget() = 0;

    template <class E, class Handler>
    void Handle(Handler handler, Phase phase = Phase::Bubble)
    {
        _handlers.push_back(_target->On<E>(std::move(handler), phase));
    }

private:
    friend class Element;

    Ref<> _target;
    std::vector<HandlerId> _handlers;
};

} // namespace ViviruZI::Toolkit
