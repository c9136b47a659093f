#pragma once

#include <stdexcept>
#include <string>

namespace ViviruZI::AppConfig {

/// The settings name a feature that this program does not hold.
class UnknownFeatureError : public std::invalid_argument {
public:
    explicit UnknownFeatureError(std::string feature)
        : std::invalid_argument("The settings ask for an unknown feature, '" + feature + "'"),
          _feature(std::move(feature))
    {
    }

    const std::string& Feature() const { return _feature; }

private:
    std::string _feature;
};

} // namespace ViviruZI::AppConfig
