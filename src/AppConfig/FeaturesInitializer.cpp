/*
 * Creates and initialises each named feature on a child node of its own before it looks up the
 * next name.
 */
#include "AppConfig/FeaturesInitializer.h"

#include "AppConfig/UnknownFeatureError.h"

namespace ViviruZI::AppConfig {

void FeaturesInitializer::Start(const std::vector<std::string>& features, Engine::Node& parent) const
{
    for (const auto& name : features) {
        const auto found = _templates.find(name);
        if (found == _templates.end())
            throw UnknownFeatureError(name);
        // An empty function marks a feature offered with `applies` false: it raises no error and
        // gets no child node.
        if (const auto& create = found->second)
            create(parent.CreateChild(name)).Init();
    }
}

} // namespace ViviruZI::AppConfig
