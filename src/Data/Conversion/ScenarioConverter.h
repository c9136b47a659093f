#pragma once

#include <string>

#include "Data/Content/ScenarioData.h"
#include "Data/Playback/PlaybackScenario.h"

namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter {

/// Turns an authored scenario into what the player runs, for the media size that was downloaded. Whatever is absent
/// gets a default. Throws `std::invalid_argument` for a scene without an id, and for a media id or subtitle language
/// that cannot be part of a file name.
PlaybackScenario Convert(const ScenarioData& scenario, MediaSize mediaSize, std::string clientPrimaryColor);

/// The element's attachment is the hotspot itself, and not something to show beside it.
bool AttachmentIsHotspotPicture(const ElementData& element);

} // namespace ViviruZI::inline Data::inline Conversion::ScenarioConverter
