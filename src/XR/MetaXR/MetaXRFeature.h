#pragma once

#include "AppConfig/FeatureBehaviour.h"

namespace ViviruZI::XR::MetaXR {

/// The plug-in for Meta Quest headsets.
class MetaXRFeature : public AppConfig::FeatureBehaviour {
public:
    void Init() override;

private:
    void OnDestroy() override;
};

} // namespace ViviruZI::XR::MetaXR
