#include "journeys/Journey.h"

#include <fmt/format.h>

#include <ostream>

namespace ViviruZI::Testing {
namespace {

/// Every other journey speaks HTTPS; this one keeps the plain HTTP of a development server.
class OverPlainHttp : public Journey {
protected:
    OverPlainHttp() : Journey(std::filesystem::path()) {}
};

TEST_F(OverPlainHttp, SignsInDownloadsAndDeliversAResult)
{
    ASSERT_TRUE(_platform.ApiUrl().starts_with("http://"));
    Start("phone");
    SignIn();
    OpenScenario();
    Download();
    Play();
    EXPECT_EQ(WaitForAttempts()[0]["stars"].ToText(), "3");
}

struct Refusal {
    const char* Folder;
    const char* Reason;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.Folder;
}

/// The platform presents a certificate that the player must not accept.
class RefusedCertificate : public Journey, public ::testing::WithParamInterface<Refusal> {
protected:
    RefusedCertificate() : Journey(LocalPlatform::RefusedCertificates(GetParam().Folder)) {}
};

TEST_P(RefusedCertificate, CountsAsNoConnectionSaysWhyAndDoesNotInsist)
{
    Start("phone");
    Do(fmt::format("wait #offline-banner\n wait-log The server's certificate was refused: {}", GetParam().Reason));
    const auto before = Admin("requests").AsArray().size();
    constexpr int Seconds = 9;
    Do(fmt::format("sleep {}", Seconds));

    // Nothing got through, and the player came back no more often than its reachability checks do while offline.
    const auto connections = Admin("requests").AsArray();
    for (const auto& connection : connections)
        EXPECT_FALSE(connection["refused"].IsNull()) << connection.Dump();
    EXPECT_LE(connections.size() - before, Seconds / 3 + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Of, RefusedCertificate,
    ::testing::Values(Refusal{"other-authority", "no authority that this device trusts has signed it"},
                      Refusal{"expired", "it has expired"}, Refusal{"wrong-host", "it was made for another host name"}),
    [](const auto& info) {
        std::string name = info.param.Folder;
        std::erase(name, '-');
        return name;
    });

} // namespace
} // namespace ViviruZI::Testing
