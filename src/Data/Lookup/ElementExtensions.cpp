/*
 * Derives an element's slide type from its kind and attachment, and gives element kinds a name for
 * display.
 */
#include "Data/Lookup/ElementExtensions.h"

#include "Data/Lookup/FlatAttachmentExtensions.h"

namespace ViviruZI::inline Data::inline ElementExtensions {

SlideType GetSlideType(const ElementData& element)
{
    if (element.Kind != ElementKind::Slide) {
        return SlideType::NotASlide;
    }
    if (!element.FlatAttachment) {
        return SlideType::Text;
    }
    if (IsAudio(*element.FlatAttachment)) {
        return SlideType::Audio;
    }
    // Whatever is neither audio nor video counts as an image, also an attachment of an unknown
    // kind.
    return IsVideo(*element.FlatAttachment) ? SlideType::Video : SlideType::Image;
}

std::string ToReadableString(ElementKind kind)
{
    return kind == ElementKind::MediaPanelButton ? "Media Panel Button" : EnumName(kind);
}

} // namespace ViviruZI::inline Data::inline ElementExtensions
