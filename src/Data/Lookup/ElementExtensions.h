/*
 * Declares the lookups for an element's slide type and its kind's readable name.
 */
#pragma once

#include <string>

#include "Data/Content/ElementData.h"
#include "Data/Playback/PlaybackEnums.h"

namespace ViviruZI::inline Data::inline ElementExtensions {

// A slide without an attachment is text.
SlideType GetSlideType(const ElementData& element);
std::string ToReadableString(ElementKind kind);

} // namespace ViviruZI::inline Data::inline ElementExtensions
