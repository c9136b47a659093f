#pragma once

#include <exception>
#include <string_view>

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::inline Data {

/// Gathers the context of crash reports; never throws. The levels "warning", "error" and, for a message, "fatal"
/// select those severities; any other is information.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;

    virtual void SetUser(std::string_view userId, std::string_view email) = 0;
    virtual void ClearUser() = 0;
    virtual void SetTag(std::string_view key, std::string_view value) = 0;
    virtual void SetContext(std::string_view name, const JsonValue& data) = 0;
    virtual void AddBreadcrumb(std::string_view message, std::string_view category, std::string_view level) = 0;
    virtual void CaptureException(const std::exception& exception) = 0;
    virtual void CaptureMessage(std::string_view message, std::string_view level) = 0;
};

} // namespace ViviruZI::inline Data
