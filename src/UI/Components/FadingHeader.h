#pragma once

#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// The header of a scrolling screen. As the screen's own title scrolls away, a small copy fades in here and a line
/// appears beneath.
class FadingHeader {
public:
    /// `lineClass` shows the header's "header-shadow-line"; the title is opaque after `fadeDistance` px of scrolling.
    FadingHeader(const Ref<>& header, const Ref<ScrollView>& scrollView, std::string lineClass, float fadeDistance);

    void SetTitle(const std::string& title);

private:
    Ref<Label> _title;
};

} // namespace ViviruZI::UI
