#pragma once

#include "Data/Services/ICrashReporter.h"

namespace ViviruZI::Platform {

/// Writes each call as a line of the log, which is where crash reports take their trail from.
class RemoteCrashReporter final : public ICrashReporter {
public:
    void SetUser(std::string_view userId, std::string_view email) override;
    void ClearUser() override;
    void SetTag(std::string_view key, std::string_view value) override;
    void SetContext(std::string_view name, const JsonValue& data) override;
    void AddBreadcrumb(std::string_view message, std::string_view category, std::string_view level) override;
    void CaptureException(const std::exception& exception) override;
    void CaptureMessage(std::string_view message, std::string_view level) override;
};

} // namespace ViviruZI::Platform
