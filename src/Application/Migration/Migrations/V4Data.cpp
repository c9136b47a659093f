/*
 * Reads the credentials, highscores and unsent results of version 4 and stores them in their
 * present form. The steps can be repeated: each first checks whether its target already exists or
 * its source is already converted, and the attempt queue takes no result twice. Apart from the
 * highscores, which are rewritten in place, sources are left for the migration's clean-up, which
 * goes by MustRetry. Damaged JSON does not ask for a retry, while a failed read or save does.
 */
#include "Application/Migration/Migrations/V4Data.h"

#include "Application/LogCategories.h"
#include "Application/Migration/ScenarioFolders.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Core/Preferences.h"
#include "Core/Text/Numbers.h"
#include "Data/Services/ITokenStorage.h"
#include "Platform/Attempts/AttemptQueue.h"
#include "Platform/Internal/StorageService.h"

#include <algorithm>

namespace ViviruZI::Application {
namespace {

JsonValue ReadJson(const std::filesystem::path& file)
{
    return JsonValue::Parse(Files::ReadAll(file));
}

StepResult Failure(std::string_view action, const std::exception& error)
{
    Log::Warning(Logs::Migration001, "Failed to {}: {}", action, error.what());
    // Only the type of the exception tells damage from a passing failure: a JsonError gives
    // MustRetry false, anything else, such as a file that could not be read, gives true. Callers
    // must therefore let the original exception through.
    return {.MustRetry = dynamic_cast<const JsonError*>(&error) == nullptr};
}

std::string FirstOf(const JsonValue& preferred, const JsonValue& fallback)
{
    // Only null gives way to the fallback. An empty accessToken beside a filled access_token still
    // yields an empty text.
    return (preferred.IsNull() ? fallback : preferred).ToText();
}

bool HasOldEntries(const JsonValue& highscores)
{
    // The first entry speaks for the whole list, as the conversion rewrites all entries together.
    // Converted entries have "key", so a second run finds nothing to do.
    const JsonValue& first = highscores["entries"][0];
    return first.Contains("scenarioKey") && !first.Contains("key");
}

} // namespace

V4Data::V4Data(Platform::PlatformAdapters adapters, Path basePath)
    : _adapters(std::move(adapters)), _basePath(std::move(basePath))
{
}

bool V4Data::IsPresent() const
{
    const auto hasStatusFile = [](const Path& folder) { return Files::Exists(folder / ScenarioFolders::StatusFile); };
    // The cheap checks for files come first, and the highscores are parsed only when none of them
    // hits. That file exists in both layouts under one name, so its content has to decide.
    if (Files::Exists(_tokenFile) || Files::Exists(_localFile) || !AttemptFiles().empty() ||
        std::ranges::any_of(ScenarioFolders::List(_basePath), hasStatusFile))
        return true;

    // A damaged highscore file counts as no sign of version 4, but one that cannot be read throws.
    const auto highscores =
        Files::Exists(_highscoreFile) ? JsonValue::TryParse(Files::ReadAll(_highscoreFile)) : std::nullopt;
    return highscores && HasOldEntries(*highscores);
}

StepResult V4Data::MigrateTokens() const
{
    // Tokens already in the storage win over the old file, so a repeated run cannot put older ones
    // in their place.
    if (_adapters.TokenStorage->HasTokens() || !Files::Exists(_tokenFile))
        return {};

    try {
        const auto tokens = ReadJson(_tokenFile);
        const auto accessToken = FirstOf(tokens["accessToken"], tokens["access_token"]);
        const auto refreshToken = FirstOf(tokens["refreshToken"], tokens["refresh_token"]);
        // One token without the other is not stored. No retry is asked for, since the file would
        // read the same next time.
        if (accessToken.empty() || refreshToken.empty()) {
            Log::Warning(Logs::Migration001, "Token file found but tokens are empty, skipping.");
            return {};
        }
        _adapters.TokenStorage->SaveTokens(accessToken, refreshToken);
        Log::Info(Logs::Migration001, "Tokens migrated (format={}).",
                  tokens.Contains("accessToken") ? "v4-camelCase" : "v3-underscore");
        return {.Converted = 1};
    } catch (const std::exception& error) {
        // A save can fail after its file has appeared, and the next try then has nothing to do.
        return {_adapters.TokenStorage->HasTokens(), Failure("migrate tokens", error).MustRetry};
    }
}

StepResult V4Data::MigrateHighscores() const
{
    if (!Files::Exists(_highscoreFile))
        return {};

    try {
        const auto highscores = ReadJson(_highscoreFile);
        if (!HasOldEntries(highscores))
            return {};

        JsonArray entries;
        // Only two fields are carried over, under new names: {"scenarioKey": "A1", "highscore":
        // 50} becomes {"key": "A1", "score": 50}.
        for (const auto& entry : highscores["entries"].AsArray())
            entries.emplace_back(JsonObject{{"key", entry["scenarioKey"]}, {"score", entry["highscore"]}});
        // Source and destination are the same file, so it is replaced only after every entry has
        // been converted in memory.
        Files::Replace(_highscoreFile, JsonValue(JsonObject{{"entries", entries}}).Dump(JsonFormat::Indented));
        Log::Info(Logs::Migration001, "Highscores migrated ({} entries).", entries.size());
        return {.Converted = static_cast<int>(entries.size())};
    } catch (const std::exception& error) {
        return Failure("migrate highscores", error);
    }
}

StepResult V4Data::MigrateVerificationCode() const
{
    const auto destination = Sealed(_basePath / CachedCodeFile);
    if (destination.Exists())
        return {};

    std::string code;
    const char* source = "local.json";
    try {
        if (Files::Exists(_localFile))
            code = ReadJson(_localFile)["verificationCode"].ToText();
    } catch (const std::exception& error) {
        // An older copy must not take the place of a code that the next try may be able to read.
        if (const auto failure = Failure("read local.json", error); failure.MustRetry)
            return failure;
    }
    // Reached with an empty code when local.json is missing, damaged or has none. The first key
    // with a text wins: if "VerificationCode" is empty and "verificationCode" holds one, the
    // second is used, and once a code is found the remaining keys are passed over.
    for (const char* key : LegacyVerificationCodePrefsKeys) {
        if (code.empty()) {
            code = Preferences::Current().GetString(key);
            source = key;
        }
    }
    if (code.empty()) {
        Log::Info(Logs::Migration001, "no verificationCode to migrate (localJson={}, ppKey=none)",
                  BoolText(Files::Exists(_localFile)));
        return {};
    }

    try {
        destination.Write(code);
        Log::Info(Logs::Migration001, "Verification code migrated (source={}).", source);
        return {.Converted = 1};
    } catch (const std::exception& error) {
        // The write may have left a file before it failed. It must be counted now, because the
        // next try returns early on finding it and the online check would not be requested.
        return {destination.Exists(), Failure("migrate verification code", error).MustRetry};
    }
}

Task<StepResult> V4Data::MigratePendingAttempts(V4Data data)
{
    StepResult result;
    try {
        const auto files = data.AttemptFiles();
        // Returning before the preference below is touched means the state of the queue is
        // recorded only when there are results to import.
        if (files.empty())
            co_return result;

        const auto& adapters = data._adapters;
        const auto storage =
            std::make_shared<Platform::StorageService>(adapters.FileSystem, data._basePath, adapters.Sealer);
        // Version 4 sealed nothing, so what a device that sealed its queue before this conversion began finds here
        // was put here since. The conversion seals the queue itself, so the answer holds until it is complete.
        auto& preferences = Preferences::Current();
        // The key's presence is tested, not its value, because 0 is an answer too. If a first try
        // records 0, imports some results and fails, the second finds a sealed queue but still
        // reads 0 and carries on.
        if (!preferences.HasKey(QueueSealedKey)) {
            preferences.SetInt(QueueSealedKey, storage->HasSealedPendingAttempts() ? 1 : 0);
            preferences.Flush();
        }
        if (preferences.GetInt(QueueSealedKey) == 1) {
            for (const auto& file : files) {
                data.Sealed(file).SetAside(data._basePath / "PendingEvents");
                Log::Warning(Logs::Migration001,
                             "{} is not sealed, though this device seals its queue, and is kept aside unread",
                             file.filename().string());
            }
            // MustRetry stays false, so the clean-up may delete the attempts folder once these
            // files are out of it.
            co_return result;
        }

        std::vector<PendingAttempt> attempts;
        for (const auto& file : files) {
            // Caught per file, so that one bad result does not hold back the others. A single
            // failure that calls for a retry is enough to keep the whole folder.
            try {
                if (auto attempt = data.ReadAttempt(file))
                    attempts.push_back(std::move(*attempt));
            } catch (const std::exception& error) {
                result.MustRetry |= Failure("parse attempt " + file.filename().string(), error).MustRetry;
            }
        }
        if (attempts.empty())
            co_return result;

        const auto queue = std::make_shared<Platform::AttemptQueue>(storage);
        // A retry may hand over the same results again; the queue leaves out those it has.
        result.Converted = co_await queue->ImportAsync(std::move(attempts));
        Log::Info(Logs::Migration001, "Pending attempts migrated ({} of {} files).", result.Converted, files.size());
    } catch (const std::exception& error) {
        Failure("migrate pending attempts", error);
        // Damaged files were dealt with one by one above, so what arrives here concerns the
        // storage, the queue or the listing. It asks for a retry whatever its type, and Failure is
        // called only for its log line.
        result.MustRetry = true;
    }
    co_return result;
}

Platform::SealedFile V4Data::Sealed(const Path& file) const
{
    return {_adapters.FileSystem, _adapters.Sealer, file};
}

std::vector<V4Data::Path> V4Data::AttemptFiles() const
{
    return _adapters.FileSystem->GetFiles(_basePath / AttemptsFolder, "attempt*.json");
}

std::optional<PendingAttempt> V4Data::ReadAttempt(const Path& file) const
{
    try {
        const auto stored = ReadJson(file);
        const JsonValue& tokens = stored["tokenData"];
        const JsonValue& events = stored["eventList"]["events"];
        // Valid JSON without a token object and an event list is no result at all. The caller
        // passes over it without a retry, unlike JSON that cannot be parsed or converted.
        if (!tokens.IsObject() || !events.IsArray())
            return std::nullopt;

        // These files were written once, so their modification time is when the run ended.
        return PendingAttempt{.AccessToken = tokens["accessToken"].ToText(),
                              .RefreshToken = tokens["refreshToken"].ToText(),
                              .CreatedAt = Files::ModificationTime(file),
                              .Events = Json::FromValue<std::vector<EventInputData>>(events)};
    } catch (const JsonError&) {
        // It is somebody's result all the same, so it is kept out of the clean-up's way.
        Sealed(file).SetAside(_basePath / "PendingEvents");
        throw;
    }
}

} // namespace ViviruZI::Application
