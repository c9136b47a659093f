#include "Application/ErrorReporting/CrashReportClient.h"
#include "Application/ErrorReporting/CrashReportingConfig.h"
#include "Core/Json/JsonValue.h"
#include "Core/Support/TestLoop.h"
#include "Data/Services/IHttpClient.h"
#include "Utils/LogCategories.h"

#include <gmock/gmock.h>

namespace ViviruZI::Application {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr Log::Category Untagged{"Test", Log::Category::Tag::Hidden};
constexpr Log::Category Anam{"Anam"};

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
    Log::Error(Untagged, "Broken");
    _loop.Advance(1s);
    EXPECT_TRUE(_service->Reports.empty());
}

TEST_F(CrashReports, AnErrorIsSentOnceWithItsStoryAndNoiseIsNot)
{
    const auto client = CrashReportClient::Start("https://reports.example", "player@1", _service);
    CrashReportingConfig::SetGlobalTag("scenario.id", "101");
    Log::Info(Untagged, "Opened the hall");
    Log::Debug(Untagged, "Response body: a trainee's name");
    Log::Debug(Anam, "what the trainee said");
    Log::Info(Utils::Logs::MemState, "Total:412MB Heap:96MB GFX:128MB RAM:8192MB");
    Log::Error(Untagged, "HTTP error: 408");
    Log::Error(Untagged, "Giving up, reason=download-NotFound");
    Log::Error(Untagged, "Giving up, reason=download-NotFound");
    _loop.Advance(1s);
    CrashReportingConfig::SetGlobalTag("scenario.id", std::nullopt);

    ASSERT_EQ(_service->Reports.size(), 1u);
    const auto& report = _service->Reports[0];
    EXPECT_EQ(report["fingerprint"][0].ToText(), "download-not-found");
    EXPECT_EQ(report["tags"]["scenario.id"].ToText(), "101");
    EXPECT_THAT(report["breadcrumbs"].Dump(),
                AllOf(HasSubstr("Opened the hall"), Not(HasSubstr("trainee")), Not(HasSubstr("Total:"))));
}

} // namespace

} // namespace ViviruZI::Application
