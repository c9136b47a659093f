/*
 * Turns crash-reporting calls into log output at a level chosen from the level's name. Nothing is
 * kept between calls: user, tags and context are entries in the trail, not values attached to
 * later reports.
 */
#include "Platform/Adapters/RemoteCrashReporter.h"

#include "Core/Json/JsonValue.h"
#include "Core/Log.h"
#include "Platform/Adapters/ConsoleLoggerAdapter.h"

namespace ViviruZI::Platform {
namespace {

// The comparison is exact: "Error" or an unknown name counts as information.
Log::Level LevelNamed(std::string_view level)
{
    if (level == "error")
        return Log::Level::Error;
    return level == "warning" ? Log::Level::Warning : Log::Level::Info;
}

} // namespace

// The second argument, the e-mail address, is left out of the log.
void RemoteCrashReporter::SetUser(std::string_view userId, std::string_view)
{
    Log::Info("[User] {}", userId);
}

void RemoteCrashReporter::ClearUser()
{
    Log::Info("[User] cleared");
}

void RemoteCrashReporter::SetTag(std::string_view key, std::string_view value)
{
    Log::Info("[Tag] {}={}", key, value);
}

void RemoteCrashReporter::SetContext(std::string_view name, const JsonValue& data)
{
    Log::Info("[Context] {}={}", name, data.ToText());
}

void RemoteCrashReporter::AddBreadcrumb(std::string_view message, std::string_view category, std::string_view level)
{
    // Category "net" and message "timeout" give "[net] timeout".
    Log::Write(LevelNamed(level), category.empty() ? std::string(message) : fmt::format("[{}] {}", category, message));
}

void RemoteCrashReporter::CaptureException(const std::exception& exception)
{
    ConsoleLoggerAdapter().LogException(exception);
}

void RemoteCrashReporter::CaptureMessage(std::string_view message, std::string_view level)
{
    // `LevelNamed` does not know "fatal" and would log it as mere information.
    Log::Write(level == "fatal" ? Log::Level::Error : LevelNamed(level), fmt::format("[ViviruZI] {}", message));
}

} // namespace ViviruZI::Platform
