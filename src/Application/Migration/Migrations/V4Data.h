#pragma once

#include "Core/Async/Task.h"
#include "Data/Attempts/PendingAttempt.h"
#include "Platform/Internal/Storage/SealedFile.h"
#include "Platform/PlatformClient.h"

#include <array>
#include <filesystem>

namespace ViviruZI::Application {

/// What one step of the conversion achieved.
struct StepResult {
    int Converted = 0;
    /// Something could not be read or saved, so the source must stay for another try. A source that is merely damaged
    /// does not count: no later try would do better.
    bool MustRetry = false;
};

/// The credentials, highscores and results that version 4 left in a data root. Each step logs its own failures.
class V4Data {
public:
    using Path = std::filesystem::path;

    static constexpr const char* ContextFolder = "Context";
    static constexpr const char* AttemptsFolder = "Attempts";
    /// Where a converted verification code waits for the storage service to pick it up.
    static constexpr const char* CachedCodeFile = "Cache/verificationCode.json";
    static constexpr std::array LegacyVerificationCodePrefsKeys{"VerificationCode", "verificationCode"};
    /// Whether the queue had been sealed when the conversion first found results to queue: 1 when it had, and then
    /// none is queued. Kept until the conversion is complete.
    static constexpr const char* QueueSealedKey = "ViviruZI_V4QueueSealed";

    V4Data(Platform::PlatformAdapters adapters, Path basePath);

    /// Whether the root holds a file that only version 4 wrote. Throws when that cannot be told.
    bool IsPresent() const;

    StepResult MigrateTokens() const;
    StepResult MigrateHighscores() const;
    StepResult MigrateVerificationCode() const;
    /// Adds the results to the live queue, but none that is there already, and none on a device that sealed its queue
    /// before.
    static Task<StepResult> MigratePendingAttempts(V4Data data);

private:
    Platform::SealedFile Sealed(const Path& file) const;
    std::vector<Path> AttemptFiles() const;
    std::optional<PendingAttempt> ReadAttempt(const Path& file) const;

    Platform::PlatformAdapters _adapters;
    Path _basePath;
    Path _tokenFile = _basePath / ContextFolder / "token.json";
    Path _localFile = _basePath / ContextFolder / "local.json";
    Path _highscoreFile = _basePath / "highscores.json";
};

} // namespace ViviruZI::Application
