#pragma once

#include "Core/Log.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Application {

/// An error on its way to the crash-reporting service.
struct CrashEvent {
    std::string Message;
    /// What groups this event with its like; empty leaves that to the service.
    std::string Fingerprint;
    std::map<std::string, std::string> Tags;
    std::map<std::string, std::string> SessionContext;
};

/// Decides which errors and breadcrumbs are worth sending, and what goes with them. Any thread may call it.
namespace CrashReportingConfig {

inline constexpr size_t MaxBreadcrumbs = 50;

#ifdef NDEBUG
inline constexpr bool IsDebugBuild = false;
#else
inline constexpr bool IsDebugBuild = true;
#endif

// Every event carries these. Without a value the entry is removed.
void SetGlobalTag(const std::string& key, const std::optional<std::string>& value);
void SetContext(const std::string& key, const std::optional<std::string>& value);

/// The event for an error line, or nothing when it is noise.
std::optional<CrashEvent> BeforeSend(std::string_view text, bool isDebugBuild = IsDebugBuild);

/// Whether a log line may be kept as a breadcrumb: lines at info and above, but for the memory figures, which come
/// every few seconds and would push the story out of the trail. Debug lines (request and response bodies, download
/// progress, list traces, what a user said or typed) never leave the machine.
bool BeforeBreadcrumb(Log::Level level, const Log::Category& category);

} // namespace CrashReportingConfig
} // namespace ViviruZI::Application
