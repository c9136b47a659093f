#include "AppConfig/FeaturesInitializer.h"

#include <stdexcept>

namespace ViviruZI::AppConfig {

void FeaturesInitializer::Start(const std::vector<std::string>& features, Engine::Node& parent) const
{
    for (const auto& name : features) {
        const auto found = _templates.find(name);
        if (found == _templates.end())
            throw std::invalid_argument("The settings ask for an unknown feature, '" + name + "'");
        if (const auto& create = found->second)
            create(parent.CreateChild(name)).Init();
    }
}

} // namespace ViviruZI::AppConfig
