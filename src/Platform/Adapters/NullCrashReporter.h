/*
 * Accepts every crash-reporting call and discards it, so that code can report without asking
 * whether anything listens; it keeps no state, and its methods can be called in whatever order.
 */
#pragma once

#include "Data/Services/ICrashReporter.h"

namespace ViviruZI::Platform {

class NullCrashReporter final : public ICrashReporter {
public:
    void SetUser(std::string_view, std::string_view) override {}
    void ClearUser() override {}
    void SetTag(std::string_view, std::string_view) override {}
    void SetContext(std::string_view, const JsonValue&) override {}
    void AddBreadcrumb(std::string_view, std::string_view, std::string_view) override {}
    void CaptureException(const std::exception&) override {}
    void CaptureMessage(std::string_view, std::string_view) override {}
};

} // namespace ViviruZI::Platform
