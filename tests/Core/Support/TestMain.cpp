#include "Core/Log.h"
#include "Core/Support/LocalPlatform.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace ViviruZI {
namespace {

/// Keeps the log of each test and shows it when the test fails.
class LogOnFailure : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo& test) override
    {
        const std::scoped_lock lock(_lock);
        if (test.result()->Failed())
            std::fputs(_lines.c_str(), stdout);
        _lines.clear();
    }

private:
    std::mutex _lock;
    std::string _lines; // guarded by _lock
    Subscription _listening = Log::Listen([this](Log::Level, const Log::Category&, std::string_view line) {
        const std::scoped_lock lock(_lock);
        _lines.append(line).push_back('\n');
    });
};

} // namespace
} // namespace ViviruZI

/// The thread sanitizer cannot see the reference counts inside libraries that were built without it: those of a text
/// that copies of an exception share, and those of the software renderer's fences.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:std::runtime_error::~runtime_error\nrace:swrast_dri.so";
}

/// Set NUVARO_TEST_LOG to see the log as it is written.
int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // As a deployment would add its own: the local platform's HTTPS is signed by this authority.
    setenv("SSL_CERT_FILE", (ViviruZI::Testing::LocalPlatform::Certificates() / "ca.pem").c_str(), 1);
    // Tests see every line: some of what they check is logged at debug level.
    ViviruZI::Log::SetLevel(ViviruZI::Log::Level::Debug);
    if (!std::getenv("NUVARO_TEST_LOG")) {
        ViviruZI::Log::SetConsoleEnabled(false);
        testing::UnitTest::GetInstance()->listeners().Append(new ViviruZI::LogOnFailure);
    }
    return RUN_ALL_TESTS();
}
