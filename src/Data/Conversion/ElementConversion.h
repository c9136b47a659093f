#pragma once

#include "Data/Content/ElementData.h"
#include "Data/Playback/PlaybackElement.h"
#include "Data/Playback/PlaybackSlide.h"

namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter {

/// Resolves an element's type and action, and builds the parts that go with that type.
PlaybackElement ConvertElement(const ElementData& element, bool hideHotspotTooltips);

PlaybackSlide ConvertSlideElement(const ElementData& element);

} // namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter
