#pragma once

#include "Toolkit/Events/Manipulator.h"

#include <functional>
#include <vector>

namespace ViviruZI::Toolkit {

/// Makes any element act as a button: it holds the pointer while pressed and fires on a click or a submit. A selection
/// that arrives as a submit followed by a click fires once.
class Clickable : public Manipulator {
public:
    explicit Clickable(std::function<void()> action = {});

    /// An empty action is ignored.
    void AddAction(std::function<void()> action);

private:
    void RegisterCallbacksOnTarget() override;
    void OnPointerDown(const PointerDownEvent& event);
    void OnSubmit(SubmitEvent& event);
    void OnClick(ClickEvent& event);
    void Fire();

    std::vector<std::function<void()>> _actions;
    bool _expectsClick = false;
};

} // namespace ViviruZI::Toolkit
