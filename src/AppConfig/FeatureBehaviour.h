#pragma once

#include "Engine/Scene/Component.h"

namespace ViviruZI::AppConfig {

/// An optional part of a build, such as a headset plug-in, which the runtime settings switch on by name.
class FeatureBehaviour : public Engine::Component {
public:
    /// Called once, right after the feature has been created.
    virtual void Init() = 0;
};

} // namespace ViviruZI::AppConfig
