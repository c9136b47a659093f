/*
 * Answers as a store that holds no models: lookups find nothing and deletions do nothing.
 */
#pragma once

#include "Data/Services/IVoiceModelStore.h"

namespace ViviruZI::inline Data {

/// The store of a build without voice commands.
class NullVoiceModelStore final : public IVoiceModelStore {
public:
    // Succeeds at once without fetching anything, so its end does not prove that a model exists;
    // `GetModelPath` still returns nothing afterwards.
    Task<> EnsureModelAsync(std::string, CancellationToken) override { return CompletedTask(); }
    bool IsModelPresent(const std::string&) const override { return false; }
    std::optional<std::filesystem::path> GetModelPath(const std::string&) const override { return std::nullopt; }
    bool AnyModelsPresent() const override { return false; }
    void DeleteModel(const std::string&) override {}
    void DeleteAllModels() override {}
};

} // namespace ViviruZI::inline Data
