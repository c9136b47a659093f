#include "Core/Http/HttpTransport.h"

#include "Core/Files/Files.h"
#include "Core/Http/CannedServer.h"
#include "Core/Http/CurlLibrary.h"
#include "Core/Http/NetworkSwitch.h"
#include "Core/Http/Routes.h"
#include "Core/Http/TrustedAuthorities.h"
#include "Core/Json/JsonValue.h"
#include "Core/ScopeExit.h"
#include "Core/Support/FileFaults.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

constexpr const char* Whole = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nvideo";
constexpr const char* Unfinished = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nvideo";

std::string RedirectTo(std::string_view url, int status = 302)
{
    return fmt::format("HTTP/1.1 {} Moved\r\nLocation: {}\r\nContent-Length: 0\r\n\r\n", status, url);
}

struct HttpTransportTest : testing::Test {
    template <class T>
    std::optional<HttpFailure> FailureOf(Task<T> task)
    {
        try {
            Loop.Await(task);
            return std::nullopt;
        } catch (const HttpError& error) {
            return error.Failure();
        }
    }

    TempDirectory Temp;
    const std::filesystem::path File = Temp / "media/clip.temp";
    TestLoop Loop;
    std::shared_ptr<HttpTransport> Transport = std::make_shared<HttpTransport>();
};

TEST_F(HttpTransportTest, GivesAnyAnswerAndReusesItsConnection)
{
    const CannedServer server("HTTP/1.1 404 Gone fishing\r\nVary: a\r\nVary: b\r\nContent-Length: 4\r\n\r\nnope");
    Loop.Await(Transport->Send({.Url = server.Url()}));
    const HttpReply reply = Loop.Await(Transport->Send({.Url = server.Url() + "with space"}));

    EXPECT_EQ(reply.StatusCode, 404);
    EXPECT_EQ(reply.StatusText, "Gone fishing");
    EXPECT_EQ(reply.Headers.at("Vary"), "a, b");
    EXPECT_EQ(reply.Body, "nope");
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(HttpTransportTest, ARequestWithoutAnAnswerEndsByTimeOutTokenOrSwitch)
{
    const CannedServer server("");
    EXPECT_EQ(FailureOf(Transport->Send({.Url = server.Url(), .TimeoutSeconds = 50ms})), HttpFailure::NoAnswer);

    CancellationTokenSource source;
    const auto cancelled = Transport->Send({.Url = server.Url(), .TimeoutSeconds = 0s}, source.Token());
    source.Cancel();
    EXPECT_THROW(Loop.Await(cancelled), OperationCanceled);

    const auto cutOff = Transport->Send({.Url = server.Url(), .TimeoutSeconds = 0s});
    const ScopeExit backOnline([] { NetworkSwitch::SetOffline(false); });
    NetworkSwitch::SetOffline(true);
    EXPECT_EQ(FailureOf(cutOff), HttpFailure::NoAnswer);
    // One that starts while the switch is off finds no network at all.
    EXPECT_EQ(FailureOf(Transport->Send({.Url = server.Url(), .TimeoutSeconds = 0s})), HttpFailure::NoNetwork);
}

TEST_F(HttpTransportTest, ABodyThatWentOutIsNotSentAgainWhenItsAnswerIsLost)
{
    const LocalPlatform platform;
    const auto ask = [&] {
        return Transport->Send({.Url = platform.ApiUrl(),
                                .Method = HttpMethod::Post,
                                .Body = R"({"query": "query Ping { __typename }"})",
                                .Headers = {{"Content-Type", "application/json"}}});
    };
    Loop.Await(ask());
    // The server acts on the request and then breaks the connection, which the request before had left open.
    platform.Post("faults", R"({"operation": "Ping", "type": "drop-answer", "milliseconds": 100})");

    EXPECT_EQ(FailureOf(ask()), HttpFailure::NoAnswer);
    const auto requests = JsonValue::Parse(platform.Get("requests"));
    EXPECT_EQ(
        std::ranges::count_if(requests.AsArray(), [](const auto& request) { return request["fault"].IsString(); }), 1);
}

TEST_F(HttpTransportTest, ARequestThatFindsNothingListeningSaysThatNothingLeft)
{
    const std::string url = CannedServer(Whole).Url();
    EXPECT_EQ(FailureOf(Transport->Send({.Url = url, .Method = HttpMethod::Post, .Body = "{}"})),
              HttpFailure::Unreached);
}

TEST_F(HttpTransportTest, AHostNameThatIsNotFoundMeansOfflineOnlyWithoutAWayOut)
{
    // A reserved name, which resolves nowhere.
    try {
        Loop.Await(Transport->Send({.Url = "https://nowhere.invalid/graphql"}));
        ADD_FAILURE() << "A name that resolves nowhere was answered";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Failure(), HasDefaultRoute() ? HttpFailure::AddressNotFound : HttpFailure::NoNetwork);
        if (error.Failure() == HttpFailure::AddressNotFound)
            EXPECT_STREQ(error.what(), AddressNotFoundText);
    }
}

TEST_F(HttpTransportTest, DownloadsThroughARedirectOnlyWhenAllowedTo)
{
    const CannedServer origin(Whole);
    const CannedServer front(RedirectTo(origin.Url()));
    const auto progress = std::make_shared<HttpProgress>();

    try {
        Loop.Await(Transport->Download({front.Url(), File, progress}));
        ADD_FAILURE() << "A redirect was followed";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Failure(), HttpFailure::BadStatus);
        EXPECT_EQ(error.what(), fmt::format("HTTP 302: Moved to {}, which is not followed", origin.Url()));
    }
    EXPECT_EQ(origin.Connections(), 0);

    EXPECT_EQ(Loop.Await(Transport->Download({front.Url(), File, progress, 60s, true})), 5);
    EXPECT_EQ(Files::ReadAll(File), "video");
    EXPECT_EQ(progress->TotalBytes, 5);
}

TEST_F(HttpTransportTest, NoRequestFollowsARedirect)
{
    const CannedServer elsewhere(Whole);
    for (const int status : {301, 302, 303, 307, 308}) {
        const CannedServer front(RedirectTo(elsewhere.Url(), status));
        for (const HttpMethod method : {HttpMethod::Post, HttpMethod::Get, HttpMethod::Head}) {
            const HttpReply reply =
                Loop.Await(Transport->Send({.Url = front.Url(),
                                            .Method = method,
                                            .Body = method == HttpMethod::Post ? R"({"code":"123456"})" : ""}));
            EXPECT_EQ(reply.StatusCode, status);
            EXPECT_EQ(reply.Headers.at("Location"), elsewhere.Url());
        }
        // The server answers as soon as the headers are in, and a client that has its answer may keep the body.
        EXPECT_THAT(front.Received(), testing::HasSubstr("POST / HTTP/1.1")) << status;
    }
    EXPECT_EQ(elsewhere.Connections(), 0);
}

TEST_F(HttpTransportTest, ASecureDownloadIsNotLedToAPlainAddress)
{
    const CannedServer plain(Whole);
    const LocalPlatform platform({}, LocalPlatform::Certificates());
    platform.Post("faults", fmt::format(R"({{"file": "*", "type": "redirect", "location": "{}"}})", plain.Url()));

    EXPECT_EQ(FailureOf(Transport->Download({platform.MediaUrl("clip.mp4"), File, nullptr, 60s, true})),
              HttpFailure::BadAddress);
    EXPECT_EQ(plain.Connections(), 0);
    EXPECT_FALSE(Files::Exists(File));
}

TEST_F(HttpTransportTest, AFailedDownloadLeavesNoFile)
{
    const std::string localFile = "file://" + Temp.Write("private", "secret").string();
    const std::pair<std::string, HttpFailure> cases[] = {
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\npage", HttpFailure::BadStatus},
        {"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", HttpFailure::BadStatus},
        {RedirectTo(localFile), HttpFailure::BadAddress},
    };
    for (const auto& [answer, failure] : cases) {
        const CannedServer server(answer);
        EXPECT_EQ(FailureOf(Transport->Download({server.Url(), File, nullptr, 60s, true})), failure) << answer;
        EXPECT_FALSE(Files::Exists(File)) << answer;
    }
    EXPECT_EQ(FailureOf(Transport->Download({localFile, File})), HttpFailure::BadAddress);

    const CannedServer stalling(Unfinished);
    EXPECT_EQ(FailureOf(Transport->Download({stalling.Url(), File, nullptr, 50ms})), HttpFailure::Stalled);
    EXPECT_FALSE(Files::Exists(File));
}

TEST_F(HttpTransportTest, NoFailingFileOperationPassesForASuccess)
{
    const CannedServer server(Whole);
    for (int operation = 1;; ++operation) {
        const FileFaults faults(operation);
        const auto failure = FailureOf(Transport->Download({server.Url(), File}));
        if (!faults.HasStruck())
            break;
        EXPECT_EQ(failure, HttpFailure::Storage) << operation;
        EXPECT_FALSE(Files::Exists(File)) << operation;
    }
}

TEST_F(HttpTransportTest, ACancelledDownloadDoesNotTouchTheFileOfItsSuccessor)
{
    const CannedServer stalling(Unfinished);
    const CannedServer sound(Whole);
    const auto progress = std::make_shared<HttpProgress>();
    CancellationTokenSource source;
    const auto first = Transport->Download({stalling.Url(), File, progress}, source.Token());
    Loop.RunUntil([&] { return progress->BytesReceived > 0; });

    source.Cancel();
    Loop.Await(Transport->Download({sound.Url(), File}));
    EXPECT_THROW(Loop.Await(first), OperationCanceled);
    EXPECT_EQ(Files::ReadAll(File), "video");
}

TEST_F(HttpTransportTest, TrustsTheAuthorityOfSslCertFileAndRefusesAnyOtherCertificate)
{
    // The test programs name the local authority in SSL_CERT_FILE, as a deployment would name its own.
    const auto reachTrusted = [this] {
        const LocalPlatform trusted({}, LocalPlatform::Certificates());
        const HttpReply reply = Loop.Await(Transport->Send({.Url = trusted.ApiUrl()}));
        EXPECT_EQ(reply.Body, "Send GraphQL documents with POST");
    };
    reachTrusted();

    const std::pair<const char*, const char*> refusals[] = {
        {"other-authority", "no authority that this device trusts has signed it"},
        {"expired", "it has expired"},
        {"wrong-host", "it was made for another host name"},
    };
    for (const auto& [folder, reason] : refusals) {
        const LocalPlatform platform({}, LocalPlatform::RefusedCertificates(folder));
        try {
            Loop.Await(Transport->Send({.Url = platform.ApiUrl()}));
            ADD_FAILURE() << folder << " was accepted";
        } catch (const HttpError& error) {
            EXPECT_EQ(error.Failure(), HttpFailure::Untrusted) << folder;
            EXPECT_EQ(error.what(), fmt::format("The server's certificate was refused: {}", reason));
        }
    }
    // A new server, so a new handshake, after the refusals.
    reachTrusted();
}

TEST(TrustedAuthorities, NeedAReadableFileWithACertificate)
{
    const TempDirectory temp;
    EXPECT_FALSE(TrustedAuthorities(LocalPlatform::Certificates() / "ca.pem").IsEmpty());
    for (const auto& file : {temp / "missing.pem", temp.Write("key.pem", "-----BEGIN PRIVATE KEY-----\n")})
        EXPECT_THROW(TrustedAuthorities{file}, std::runtime_error) << file;
}

TEST(CurlLibrary, AMissingLibraryOrFunctionIsAnHttpErrorThatNamesIt)
{
    const auto errorOf = [](auto open) -> std::string {
        try {
            open();
        } catch (const HttpError& error) {
            EXPECT_EQ(error.Failure(), HttpFailure::NoAnswer);
            return error.what();
        }
        return "no error";
    };
    LazyLibrary missing = CurlLibrary;
    missing.File = "libcurl.so.0-missing";
    EXPECT_THAT(errorOf([&] { OpenLibrary(missing); }),
                testing::StartsWith("The HTTP library libcurl.so.0-missing cannot be opened: "));
    EXPECT_EQ(errorOf([] { FindFunction(CurlLibrary, OpenLibrary(CurlLibrary), "curl_no_such_call"); }),
              "The HTTP library libcurl.so.4 has no curl_no_such_call");
}

} // namespace
} // namespace ViviruZI::Testing
