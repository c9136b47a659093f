#pragma once

#include "Core/Async/Task.h"

#include <filesystem>
#include <string>

namespace ViviruZI::Application {

/// One numbered change of the data's layout. It may run more than once, so every step must be safe to repeat.
class IMigration {
public:
    virtual ~IMigration() = default;

    virtual int Version() const = 0;
    virtual std::string Description() const = 0;
    /// Throws when it has to run again.
    virtual Task<> Execute(std::filesystem::path basePath) = 0;
};

} // namespace ViviruZI::Application
