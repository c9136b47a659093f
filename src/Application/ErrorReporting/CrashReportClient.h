#pragma once

#include "Core/Async/MainLoop.h"
#include "Core/Async/Task.h"
#include "Core/Log.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace ViviruZI::inline Data {
class IHttpClient;
}

namespace ViviruZI::Application {

/// Listens to the log: every line becomes a breadcrumb, and every error an event that is posted as JSON to the DSN.
class CrashReportClient : public std::enable_shared_from_this<CrashReportClient> {
public:
    /// Null without a DSN: then nothing is collected and nothing leaves the machine.
    static std::shared_ptr<CrashReportClient> Start(std::string dsn, std::string release,
                                                    std::shared_ptr<IHttpClient> http);

    CrashReportClient(std::string dsn, std::string release, std::shared_ptr<IHttpClient> http);

private:
    void OnLine(Log::Level level, bool isBreadcrumb, const std::string& line);
    bool IsRepeat(const std::string& line);
    Task<> PostAsync(std::string body);

    std::string _dsn;
    std::string _release;
    std::shared_ptr<IHttpClient> _http;
    std::deque<std::string> _breadcrumbs;
    std::map<std::string, TimePoint> _recentErrors;
    Subscription _listening;
};

} // namespace ViviruZI::Application
