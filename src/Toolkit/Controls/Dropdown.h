#pragma once

#include "Toolkit/Elements/Element.h"

#include <functional>
#include <string>
#include <vector>

namespace ViviruZI::Toolkit {

class Label;

/// Shows one of several choices and opens their list over the whole panel when clicked.
class Dropdown : public Element {
public:
    explicit Dropdown(std::vector<std::string> choices = {}, int index = 0);

    std::string_view TypeName() const override { return "Dropdown"; }

    /// An index out of range chooses nothing.
    void SetIndex(int index);
    void SetIndexWithoutNotify(int index);
    HandlerId OnIndexChanged(std::function<void(int)> handler);

private:
    void Open();

    std::vector<std::string> _choices;
    int _index = -1;
    Ref<Label> _current;
    Owned<> _overlay;
};

} // namespace ViviruZI::Toolkit
