/*
 * Adds a transparent title to a header and lets the scroll offset drive its opacity and the
 * header's line.
 */
#include "UI/Components/FadingHeader.h"

#include "Engine/Math/Scalars.h"
#include "UI/Utils/TextDirection.h"

namespace ViviruZI::UI {

FadingHeader::FadingHeader(const Ref<>& header, const Ref<ScrollView>& scrollView, std::string lineClass,
                           float fadeDistance)
    : _title(header->Add<Label>().WithClass("header-fade-title").Unpickable())
{
    _title->Style().SetOpacity(0).SetTextAlign(Toolkit::TextAlign::Center);
    // Captures the elements rather than this object, so the handler doesn't depend on where the
    // FadingHeader lives.
    scrollView->OnScroll([title = _title, line = header->Get("#header-shadow-line"), lineClass = std::move(lineClass),
                          fadeDistance](float offset) {
        line->SetClass(lineClass, offset > 0);
        // With a fade distance of 40, an offset of 10 gives an opacity of 0.25; from 40 on it
        // stays at 1.
        title->Style().SetOpacity(Engine::Clamp01(offset / fadeDistance));
    });
}

void FadingHeader::SetTitle(const std::string& title)
{
    TextDirection::SetText(_title, title);
}

} // namespace ViviruZI::UI
