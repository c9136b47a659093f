/*
 * Runs the platform's adapters against a local server and real files: HTTP, the connectivity
 * checker, the token file and the free space. The fixture supplies the server, the clock in
 * `Loop`, the services and the captured log. The tests are mostly about failure: which problems
 * come back as a value, which are thrown, and what is left on disk afterwards.
 */
#include "Core/Files/Files.h"
#include "Core/Http/HttpTypes.h"
#include "Core/Http/TrustedAuthorities.h"
#include "Core/Support/FileFaults.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Platform/Adapters/NetworkCheckerAdapter.h"
#include "Platform/Support/PlatformFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;

using AdapterTest = PlatformFixture;

TEST_F(AdapterTest, AnErrorStatusIsAResponseAndNoAnswerIsACancellation)
{
    const HttpResponse missing = Await(Http->GetAsync(Server.MediaUrl("none.jpg"), {}, {}));
    EXPECT_FALSE(missing.IsSuccess);
    EXPECT_EQ(missing.StatusCode, 404);
    EXPECT_EQ(missing.ErrorMessage, "Not Found");
    // Without any answer there is no status to put into a response, so the call throws instead.
    EXPECT_THROW(Await(Http->GetAsync("http://127.0.0.1:1/", {}, {})), OperationCanceled);
}

TEST_F(AdapterTest, TheNetworkCheckerProbesTheConfiguredServer)
{
    const auto unreachable = NetworkCheckerAdapter::Create("http://127.0.0.1:1/graphql");
    const auto checker = NetworkCheckerAdapter::Create(Server.ApiUrl());
    std::vector<bool> changes;
    // The first check finds the server, which is what the checker assumed from the start, so it
    // adds nothing to `changes`.
    const auto listening = checker->OnConnectivityChanged.Subscribe([&](bool online) { changes.push_back(online); });

    // Until its first check is over, a checker reports a connection, even for an address where
    // nothing answers.
    EXPECT_TRUE(unreachable->IsConnected());
    Await(unreachable->WaitForFirstCheckAsync(2s));
    Await(checker->WaitForFirstCheckAsync(2s));
    EXPECT_FALSE(unreachable->IsConnected());
    EXPECT_EQ(unreachable->Problem(), ConnectionProblem::Unreachable);
    EXPECT_TRUE(checker->IsConnected());
    EXPECT_EQ(checker->Problem(), ConnectionProblem::None);

    int problemChanges = 0;
    const auto problems = checker->OnProblemChanged.Subscribe([&] { ++problemChanges; });
    SetOnline(false);
    Loop.Advance(10s);
    EXPECT_EQ(checker->Problem(), ConnectionProblem::Offline);
    SetOnline(true);
    Loop.RunUntil([&] { return checker->IsConnected(); });
    EXPECT_THAT(changes, testing::ElementsAre(false, true));
    // One change from None to Offline and one back to None; repeated checks with the same result
    // are not told.
    EXPECT_EQ(problemChanges, 2);
}

TEST_F(AdapterTest, ARefusedCertificateSaysWhyOnceAndCountsAsNoConnection)
{
    // A second server, apart from the fixture's own, because the certificate belongs to the whole
    // server.
    const LocalPlatform expired({}, LocalPlatform::RefusedCertificates("expired"));
    try {
        Await(Http->GetAsync(expired.ApiUrl(), {}, {}));
        ADD_FAILURE() << "An expired certificate was accepted";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Failure(), HttpFailure::Untrusted);
    }

    const auto checker = NetworkCheckerAdapter::Create(expired.ApiUrl());
    Await(checker->WaitForFirstCheckAsync(2s));
    EXPECT_FALSE(checker->IsConnected());
    EXPECT_EQ(checker->Problem(), ConnectionProblem::CertificateRefused);
    EXPECT_EQ(checker->CertificateReason(), CertificateProblem::Expired);
    // Asked to, it checks at once, without waiting for its interval.
    const auto before = JsonValue::Parse(expired.Get("requests")).AsArray().size();
    Await(checker->CheckNowAsync());
    EXPECT_GT(JsonValue::Parse(expired.Get("requests")).AsArray().size(), before);
    const auto refusals = [&] { return JsonValue::Parse(expired.Get("requests")).AsArray().size(); };
    // Several refusals have to have happened before the log is read; otherwise a single warning
    // would prove nothing about repeats.
    Loop.RunUntil([&] { return refusals() >= 4; }, 1s);
    EXPECT_THAT(Logs.Warnings(), testing::ElementsAre(testing::HasSubstr(
                                     "[NetworkChecker] The server's certificate was refused: it has expired")));
}

TEST_F(AdapterTest, TheTokenFileOfAnEarlierVersionIsReadAndADamagedOneRemoved)
{
    // The file starts with a UTF-8 byte order mark and has a null refresh token, which is read as
    // an empty string.
    const auto file =
        Temp.Write("data/Cache/tokens.json", "\xEF\xBB\xBF{\"accessToken\": \"a\", \"refreshToken\": null}");
    EXPECT_EQ(TokenStorage->LoadTokens(), (TokenData{"a", ""}));

    // An empty file gives no tokens but stays in place, whereas the broken JSON below is deleted
    // on reading.
    Temp.Write(file, "");
    EXPECT_EQ(TokenStorage->LoadTokens(), TokenData());
    EXPECT_TRUE(TokenStorage->HasTokens());

    Temp.Write(file, "{");
    EXPECT_EQ(TokenStorage->LoadTokens(), TokenData());
    EXPECT_FALSE(TokenStorage->HasTokens());
}

TEST_F(AdapterTest, AFailedSaveIsReportedAndLeavesAWholePair)
{
    // Each round lets the faults begin one file operation later: round 1 fails from the first
    // operation, round 2 from the second. The loop ends with the first save that finishes before
    // its fault is reached.
    for (int operation = 1;; ++operation) {
        TokenStorage->SaveTokens("old", "old");
        FileFaults faults(operation, FileFaults::Mode::FromThenOn);
        bool isReported = false;
        try {
            TokenStorage->SaveTokens("new", "new");
        } catch (const FileError&) {
            isReported = true;
        }
        // The faults must stop before the tokens are loaded, or the check itself would fail.
        faults.Stop();

        EXPECT_EQ(isReported, faults.HasStruck());
        // Either pair will do, since the fault may strike before or after the new one is in place.
        // A mix of the two, or nothing, will not.
        EXPECT_THAT(TokenStorage->LoadTokens(), testing::AnyOf(TokenData{"old", "old"}, TokenData{"new", "new"}));
        if (!faults.HasStruck())
            break;
    }
}

TEST_F(AdapterTest, TheFreeSpaceIsTheDevicesFigureOrMinusOneWhenItCannotBeHad)
{
    const auto folder = DataRoot.parent_path();
    EXPECT_EQ(
        LocalFileSystemAdapter(folder, [](const auto&) { return std::int64_t{42}; }).GetAvailableFreeSpace(folder), 42);
    EXPECT_GT(LocalFileSystemAdapter(folder).GetAvailableFreeSpace(folder), 0);

    // A function that throws must not reach the caller: it becomes -1 and a log line with the
    // reason.
    const LocalFileSystemAdapter broken(folder,
                                        [](const auto&) -> std::int64_t { throw std::runtime_error("StatFs failed"); });
    EXPECT_EQ(broken.GetAvailableFreeSpace(folder), -1);
    EXPECT_TRUE(
        Logs.Contains(fmt::format("Could not determine the free space of '{}': StatFs failed", folder.string())));
    EXPECT_EQ(LocalFileSystemAdapter(folder).GetAvailableFreeSpace(folder / "missing"), -1);
}

} // namespace
} // namespace ViviruZI::Testing
