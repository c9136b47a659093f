#pragma once

#include "Application/Presentation/Navigation/AppScreen.h"
#include "Toolkit/Elements/Ref.h"

namespace ViviruZI::Toolkit {
class Document;
}

namespace ViviruZI::Application {

/// The bands of a phone or a tablet that screens keep clear of, in panel pixels.
struct SafeArea {
    float Top = 0;
    float Bottom = 0;

    /// Nothing for a panel in the world.
    static SafeArea Of(const Toolkit::Document& document);

    /// Pads a screen's panel, and gives the padding its colour.
    void Apply(const Toolkit::Ref<>& panelRoot, AppScreen screen) const;
};

} // namespace ViviruZI::Application
