#pragma once

#include "Core/Files/Files.h"
#include "Core/Preferences.h"
#include "Core/Support/LogCapture.h"
#include "Data/Attempts/PendingAttempt.h"
#include "Engine/Device/Simulated/SimulatedServices.h"
#include "Engine/Support/TestRuntime.h"
#include "Platform/PlatformClient.h"

#include <map>

namespace ViviruZI::Testing {

/// A device with an internal folder and a data root. Files are named "internal/..." and "data/...".
class MigrationFixture : public testing::Test {
protected:
    using Path = std::filesystem::path;
    using Tree = std::map<std::string, std::string>;

    MigrationFixture();
    ~MigrationFixture() override;

    /// Empties both folders and the preferences, and forgets the log and what was sealed.
    void Wipe();
    void UseInternalFolder(const Path& folder);

    void Write(const Tree& files) const;
    /// Every file below the folder by its relative name, unsealed.
    Tree Read(const Path& folder) const;
    bool Exists(const Path& name) const { return std::filesystem::exists(Folder / name); }
    /// What the player would deliver.
    std::vector<PendingAttempt> Queue();
    /// Fails every operation of that kind on a path that contains `part`.
    static Subscription Fail(Files::Operation operation, std::string part);

    TempDirectory Folder;
    TestRuntime Runtime;
    std::optional<Preferences> Prefs{std::in_place};
    LogCapture Logs;
    std::shared_ptr<Engine::SimulatedStorage> Storage;
    Platform::PlatformAdapters Adapters;

private:
    void OpenKeyStore();
};

} // namespace ViviruZI::Testing
