/*
 * Offers each maker's plug-in under its name, with a condition that holds only on that maker's
 * device type, so at most one of the two applies.
 */
#include "XR/HeadsetFeatures.h"

#include "Utils/DeviceDetect.h"
#include "XR/MetaXR/MetaXRFeature.h"
#include "XR/PicoXR/PicoFeature.h"

namespace ViviruZI::XR {

void OfferHeadsetFeatures(AppConfig::FeaturesInitializer& features)
{
    using namespace Utils::DeviceDetect;
    features.Offer<PicoXR::PicoFeature>("PicoXR", Type() == DeviceType::Pico);
    features.Offer<MetaXR::MetaXRFeature>("MetaXR", Type() == DeviceType::MetaQuest);
}

} // namespace ViviruZI::XR
