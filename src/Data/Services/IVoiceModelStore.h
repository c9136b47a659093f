#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"

namespace ViviruZI::inline Data {

/// The offline speech models, one a language. A locale is a language code such as "en" and need not have a model.
class IVoiceModelStore {
public:
    virtual ~IVoiceModelStore() = default;

    /// Fetches the locale's model if it has one that is not on disk, and throws when that fails. All callers share
    /// one download; a token ends only its own caller's wait.
    virtual Task<> EnsureModelAsync(std::string locale, CancellationToken token) = 0;

    virtual bool IsModelPresent(const std::string& locale) const = 0;
    /// The folder of the unpacked model.
    virtual std::optional<std::filesystem::path> GetModelPath(const std::string& locale) const = 0;
    virtual bool AnyModelsPresent() const = 0;

    /// Failures to delete are only logged.
    virtual void DeleteModel(const std::string& locale) = 0;
    virtual void DeleteAllModels() = 0;
};

} // namespace ViviruZI::inline Data
