/*
 * Passes each `ILogger` call on to `Log`, translating the level by name so that the two
 * enumerations may be numbered differently.
 */
#include "Platform/Adapters/ConsoleLoggerAdapter.h"

#include "Core/Log.h"
#include "Core/Text/TypeName.h"

namespace ViviruZI::Platform {

void ConsoleLoggerAdapter::Log(LogLevel level, std::string_view message)
{
    switch (level) {
    case LogLevel::Debug: return Log::Write(Log::Level::Debug, message);
    case LogLevel::Warning: return Log::Write(Log::Level::Warning, message);
    case LogLevel::Error: return Log::Write(Log::Level::Error, message);
    // `Info` and any value outside the enumeration end up here.
    default: return Log::Write(Log::Level::Info, message);
    }
}

void ConsoleLoggerAdapter::LogException(const std::exception& exception)
{
    // `typeid` of a reference gives the type that was thrown, not `std::exception`.
    Log::Error("{}: {}", ShortTypeName(typeid(exception)), exception.what());
}

void ConsoleLoggerAdapter::LogDiagnostic(std::string_view message)
{
    Log::Write(Log::Level::Diagnostic, message);
}

} // namespace ViviruZI::Platform
