#pragma once

#include "AppConfig/FeatureBehaviour.h"
#include "Engine/Scene/Node.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ViviruZI::AppConfig {

/// Knows the features that this program holds, and starts those that the settings name.
class FeaturesInitializer {
public:
    /// A feature that does not apply to this device is known, but never started.
    template <typename Feature>
    void Offer(std::string name, bool applies = true)
    {
        auto& create = _templates[std::move(name)];
        if (applies)
            create = [](Engine::Node& node) -> FeatureBehaviour& { return node.Add<Feature>(); };
    }

    /// Creates each feature on a child of `parent`, in order. An unknown name throws `UnknownFeatureError`, and a
    /// failing feature its own error; those already started stay.
    void Start(const std::vector<std::string>& features, Engine::Node& parent) const;

private:
    std::map<std::string, std::function<FeatureBehaviour&(Engine::Node&)>> _templates;
};

} // namespace ViviruZI::AppConfig
