#pragma once

#include "Toolkit/Controls/Label.h"

#include <functional>
#include <memory>
#include <string>

namespace ViviruZI::Toolkit {

class Clickable;

/// A focusable label that fires when it is clicked or submitted. It may hold children in place of a text.
class Button : public Label {
public:
    explicit Button(std::string text = {}, std::function<void()> action = {});

    std::string_view TypeName() const override { return "Button"; }

    /// Adds an action for the life of the button. An empty one is ignored, so optional callbacks pass straight in.
    void OnClick(std::function<void()> action);

private:
    std::shared_ptr<Clickable> _clickable;
};

} // namespace ViviruZI::Toolkit
