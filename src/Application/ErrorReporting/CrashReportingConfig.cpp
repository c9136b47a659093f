/*
 * Filters error lines and breadcrumbs, and attaches to each event the tags and context that other
 * code has set. Both maps belong to the whole process and are copied into the event, so it keeps
 * the values of the moment in which its line was judged, whatever is set later.
 */
#include "Application/ErrorReporting/CrashReportingConfig.h"

#include "Core/Text/Strings.h"
#include "Utils/LogCategories.h"

#include <algorithm>
#include <mutex>

namespace ViviruZI::Application::CrashReportingConfig {
namespace {

using Entries = std::map<std::string, std::string>;

// One lock for both maps, so that an event's tags and context are copied with no change in
// between.
std::mutex entriesLock;
Entries globalTags;      // guarded by entriesLock
Entries contextSnapshot; // guarded by entriesLock

/// Fragments of lines that the platform layer logs, which must keep their wording. The first match wins.
constexpr std::pair<std::string_view, std::string_view> FingerprintRules[] = {
    {"reason=backend-unregistered", "shared-device-deregistered"},
    {"reason=polling-unreachable", "shared-device-polling-unreachable"},
    {"reason=polling-exception", "shared-device-polling-exception"},
    {"Reconcile: deleting COMPLETED scenario", "reconcile-deleting-completed-scenario"},
    {"reason=download-NotFound", "download-not-found"},
    {"reason=download-ChecksumFailed", "download-checksum-failed"},
    {"reason=download-Failed", "download-failed"},
    {"[Downloader] Download aborted", "download-aborted-no-progress"},
    {"[Downloader] Download stalled", "download-stalled-no-progress"},
    {"reason=attempt-lost-refresh-expired", "attempt-lost-refresh-expired"},
    {"reason=attempt-lost-auth-refused", "attempt-lost-auth-refused"},
    {"reason=attempt-lost-not-delivering", "attempt-lost-not-delivering"},
    {"this playthrough is lost", "attempt-lost-aged-out"},
    {"reason=roleplay-audio", "roleplay-audio"},
};

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> parts)
{
    return std::ranges::any_of(parts, [&](std::string_view part) { return Contains(text, part); });
}

// An empty key is never stored: it takes the branch that erases, which finds nothing to remove.
void Set(Entries& entries, const std::string& key, const std::optional<std::string>& value)
{
    const std::scoped_lock lock(entriesLock);
    if (value && !key.empty())
        entries[key] = *value;
    else
        entries.erase(key);
}

} // namespace

void SetGlobalTag(const std::string& key, const std::optional<std::string>& value)
{
    Set(globalTags, key, value);
}

void SetContext(const std::string& key, const std::optional<std::string>& value)
{
    Set(contextSnapshot, key, value);
}

std::optional<CrashEvent> BeforeSend(std::string_view text, bool isDebugBuild)
{
    // These are dropped in every build, whereas lines marked [DIAG] still become events in a debug
    // build.
    if (ContainsAny(text, {"HTTP error: 0", "HTTP error: 408", "Content polling", "Ping ACK"}))
        return std::nullopt;
    if (Contains(text, "[DIAG]") && !isDebugBuild)
        return std::nullopt;

    // Order decides when several fragments occur: a line with both "reason=download-Failed" and
    // "[Downloader] Download stalled" gets "download-failed", whose rule stands earlier. A
    // specific fragment therefore has to come before a more general one. Without a match the
    // fingerprint stays empty.
    const auto rule =
        std::ranges::find_if(FingerprintRules, [&](const auto& each) { return Contains(text, each.first); });
    // Locked only now, since the rules above are constant; the lock is held until both maps have
    // been copied.
    const std::scoped_lock lock(entriesLock);
    return CrashEvent{.Message = std::string(text),
                      .Fingerprint = std::string(rule == std::end(FingerprintRules) ? "" : rule->second),
                      .Tags = globalTags,
                      .SessionContext = contextSnapshot};
}

bool BeforeBreadcrumb(Log::Level level, const Log::Category& category)
{
    // Errors pass as well, so a report's trail can show the errors that came before it.
    return level != Log::Level::Debug && category != Utils::Logs::MemState;
}

} // namespace ViviruZI::Application::CrashReportingConfig
