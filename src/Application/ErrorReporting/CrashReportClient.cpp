/*
 * Turns log lines into error reports. The listener copies each line and posts it to the loop that
 * `Start` was called on, so the breadcrumbs and the recent errors are touched there alone and need
 * no lock. An error that passes the filter and is no repeat is sent together with the breadcrumbs
 * gathered before it.
 */
#include "Application/ErrorReporting/CrashReportClient.h"

#include "Application/ErrorReporting/CrashReportingConfig.h"
#include "Application/LogCategories.h"
#include "Core/Json/Json.h"
#include "Data/Services/IHttpClient.h"

namespace ViviruZI::Application {
namespace {
constexpr auto DebounceWindow = 1s;
}

std::shared_ptr<CrashReportClient> CrashReportClient::Start(std::string dsn, std::string release,
                                                            std::shared_ptr<IHttpClient> http)
{
    if (dsn.empty())
        return nullptr;
    const auto client = std::make_shared<CrashReportClient>(std::move(dsn), std::move(release), std::move(http));
    // The client owns the subscription, so the listener holds it only weakly; a strong pointer
    // would keep the client alive for good. Lines still queued when the client goes are dropped by
    // the failed `lock()`.
    client->_listening = Log::Listen([mainThread = MainLoop::Current().GetPoster(), weak = std::weak_ptr(client)](
                                         Log::Level level, const Log::Category& category, std::string_view line) {
        const bool isBreadcrumb = CrashReportingConfig::BeforeBreadcrumb(level, category);
        // `line` is only a view, so the posted task carries its own copy of the text.
        mainThread.Post([weak, level, isBreadcrumb, text = std::string(line)] {
            if (const auto self = weak.lock())
                self->OnLine(level, isBreadcrumb, text);
        });
    });
    return client;
}

CrashReportClient::CrashReportClient(std::string dsn, std::string release, std::shared_ptr<IHttpClient> http)
    : _dsn(std::move(dsn)), _release(std::move(release)), _http(std::move(http))
{
}

void CrashReportClient::OnLine(Log::Level level, bool isBreadcrumb, const std::string& line)
{
    const auto event = level >= Log::Level::Error ? CrashReportingConfig::BeforeSend(line) : std::nullopt;
    // `IsRepeat` also records the line, so it is asked last, and noise that `BeforeSend` rejects
    // never enters the map.
    if (event && !IsRepeat(line)) {
        const JsonValue report = JsonObject{
            {"timestamp", Json::ToValue(DateTime::UtcNow())},
            {"level", "error"},
            {"environment", CrashReportingConfig::IsDebugBuild ? "development" : "production"},
            {"release", _release},
            {"message", event->Message},
            {"fingerprint", event->Fingerprint.empty() ? JsonArray() : JsonArray{event->Fingerprint}},
            {"tags", Json::ToValue(event->Tags)},
            {"contexts", JsonObject{{"nuvaro_session", Json::ToValue(event->SessionContext)}}},
            {"breadcrumbs", JsonArray(_breadcrumbs.begin(), _breadcrumbs.end())},
        };
        PostAsync(report.Dump()).Forget();
    }

    // Added after the report is built, so that an error's trail holds what led up to it and not
    // the error itself.
    if (isBreadcrumb)
        _breadcrumbs.push_back(line);
    if (_breadcrumbs.size() > CrashReportingConfig::MaxBreadcrumbs)
        _breadcrumbs.pop_front();
}

bool CrashReportClient::IsRepeat(const std::string& line)
{
    // A repeat does not renew the time of the first. The same error at 0 s, 0.6 s and 1.1 s is
    // reported at 0 s, held back at 0.6 s, and reported again at 1.1 s, once the old entry has
    // been erased.
    const auto now = Clock::Now();
    std::erase_if(_recentErrors, [now](const auto& error) { return now - error.second >= DebounceWindow; });
    return !_recentErrors.try_emplace(line, now).second;
}

Task<> CrashReportClient::PostAsync(std::string body)
{
    // Only a warning, since an error would be reported in its turn.
    try {
        if (const auto response = co_await _http->PostJsonAsync(_dsn, body, {}, {}); !response.IsSuccess)
            Log::Warning(Logs::CrashReport, "The service refused a report with status {}", response.StatusCode);
    } catch (const std::exception&) {
        Log::Warning(Logs::CrashReport, "The service did not answer");
    }
}

} // namespace ViviruZI::Application
