#pragma once

#include "Toolkit/Elements/Element.h"

#include <string>

namespace ViviruZI::Toolkit {

class Label;

/// A bar filled to a fraction, with a caption over it.
class ProgressBar : public Element {
public:
    ProgressBar();

    std::string_view TypeName() const override { return "ProgressBar"; }

    /// From 0 to 1.
    void SetValue(float fraction);
    void SetTitle(std::string title);

private:
    float _value = 0;
    Ref<> _fill;
    Ref<Label> _title;
};

} // namespace ViviruZI::Toolkit
