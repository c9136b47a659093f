#pragma once

#include "AppConfig/FeatureBehaviour.h"

namespace ViviruZI::XR::PicoXR {

/// The plug-in for PICO headsets.
class PicoFeature : public AppConfig::FeatureBehaviour {
public:
    void Init() override;

private:
    void OnDestroy() override;
};

} // namespace ViviruZI::XR::PicoXR
