#pragma once

#include "AppConfig/FeaturesInitializer.h"

namespace ViviruZI::XR {

/// Makes the makers' plug-ins known as "PicoXR" and "MetaXR". Each applies to its own maker's headsets alone.
void OfferHeadsetFeatures(AppConfig::FeaturesInitializer& features);

} // namespace ViviruZI::XR
