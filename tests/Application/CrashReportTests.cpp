#include "Application/ErrorReporting/CrashReportClient.h"
#include "Application/ErrorReporting/CrashReportingConfig.h"
#include "Core/Json/JsonValue.h"
#include "Core/Support/TestLoop.h"
#include "Data/Services/IHttpClient.h"

#include <gmock/gmock.h>

namespace ViviruZI::Application {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct ReportService : IHttpClient {
    Task<HttpResponse> SendAsync(HttpRequest request, CancellationToken) override
    {
        Reports.push_back(JsonValue::Parse(request.Body));
        return FromResult(HttpResponse{.IsSuccess = false, .StatusCode = 503});
    }

    std::vector<JsonValue> Reports;
};

class CrashReports : public ::testing::Test {
protected:
    Testing::TestLoop _loop;
    std::shared_ptr<ReportService> _service = std::make_shared<ReportService>();
};

TEST_F(CrashReports, NothingLeavesTheMachineWithoutAnAddress)
{
    const auto client = CrashReportClient::Start("", "player@1", _service);
    Log::Error("Broken");
    _loop.Advance(1s);
    EXPECT_TRUE(_service->Reports.empty());
}

TEST_F(CrashReports, AnErrorIsSentOnceWithItsStoryAndNoiseIsNot)
{
    const auto client = CrashReportClient::Start("https://reports.example", "player@1", _service);
    CrashReportingConfig::SetGlobalTag("scenario.id", "101");
    Log::Info("Opened the hall");
    Log::Info("Response body: a trainee's name");
    Log::Debug("[Anam] what the trainee said");
    Log::Error("HTTP error: 408");
    Log::Error("Giving up, reason=download-NotFound");
    Log::Error("Giving up, reason=download-NotFound");
    _loop.Advance(1s);
    CrashReportingConfig::SetGlobalTag("scenario.id", std::nullopt);

    ASSERT_EQ(_service->Reports.size(), 1u);
    const auto& report = _service->Reports[0];
    EXPECT_EQ(report["fingerprint"][0].ToText(), "download-not-found");
    EXPECT_EQ(report["tags"]["scenario.id"].ToText(), "101");
    EXPECT_THAT(report["breadcrumbs"].Dump(), AllOf(HasSubstr("Opened the hall"), Not(HasSubstr("trainee"))));
}

} // namespace

} // namespace ViviruZI::Application
