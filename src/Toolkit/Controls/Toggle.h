/*
 * Declares a check box that stores one bool; its setters differ only in whether a change is
 * raised.
 */
#pragma once

#include "Toolkit/Elements/Element.h"

#include <functional>
#include <string>

namespace ViviruZI::Toolkit {

/// A check box with a caption.
class Toggle : public Element {
public:
    explicit Toggle(std::string caption = {}, bool value = false);

    std::string_view TypeName() const override { return "Toggle"; }

    void SetValue(bool value);
    void SetValueWithoutNotify(bool value);
    HandlerId OnValueChanged(std::function<void(bool)> handler);

private:
    // The constructor's argument replaces this before anyone can read it.
    bool _value = false;
};

} // namespace ViviruZI::Toolkit
