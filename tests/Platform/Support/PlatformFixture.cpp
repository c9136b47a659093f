/*
 * Assembles the platform services on real adapters around a local server, and gives tests control
 * over time, connectivity and server faults. Restart builds the whole chain from HTTP client to
 * device service over the same data folder, so a test can act out a new launch of the player.
 * Waiting rests on Settle, which drains the loop and the requests under way; Advance and
 * SkipToNextTimer add clock movement to it.
 */
#include "Platform/Support/PlatformFixture.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Crypto/FileKeyStore.h"
#include "Platform/Adapters/FileTokenStorageAdapter.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Platform/Support/SwitchedNetworkChecker.h"
#include "Platform/Support/WatchedHttpClient.h"

namespace ViviruZI::Testing {
namespace {

using namespace Platform;

LocalPlatform& ResetSharedServer()
{
    // The server is created on first use and then lives until the process ends; the reset keeps
    // one test's state from the next.
    static LocalPlatform server;
    server.Reset();
    return server;
}

} // namespace

// The header declares _ownServer before Server, so it is already set when the reference is bound
// to it or to the shared server.
PlatformFixture::PlatformFixture(const std::filesystem::path& contentFolder)
    : _ownServer(contentFolder.empty() ? nullptr : std::make_unique<LocalPlatform>(contentFolder)),
      Server(_ownServer ? *_ownServer : ResetSharedServer())
{
    Restart();
}

PlatformFixture::~PlatformFixture()
{
    // The network switch is static, so a test that went offline would otherwise leave the next one
    // offline.
    SetOnline(true);
    // Pending work goes while the services are still alive, since members are destroyed only after
    // this body.
    Loop.Loop().DestroyPendingWork();
}

void PlatformFixture::Restart()
{
    Loop.Loop().DestroyPendingWork();

    // Both pointers share one client: services see the plain interface, while Settle asks _watched
    // whether it is busy.
    Http = _watched = std::make_shared<WatchedHttpClient>();
    // The tests' downloads are small, so whether they may go ahead does not hang on the computer's disk.
    FileSystem = std::make_shared<LocalFileSystemAdapter>(DataRoot, [](const auto&) { return std::int64_t{1} << 40; });
    Sealer = std::make_shared<Core::Sealer>(std::make_shared<FileKeyStore>(Temp / "sealing.key"));
    TokenStorage = std::make_shared<FileTokenStorageAdapter>(FileSystem, Sealer);
    Network = std::make_shared<SwitchedNetworkChecker>();

    ThisDevice = std::make_shared<DeviceInfo>(DeviceInfo{"test-device", "Linux", "Test bench", "Desktop", "5.0.0"});
    Tokens = std::make_shared<TokenManager>(TokenStorage);
    Api = std::make_shared<GraphQLClient>(Http, Server.ApiUrl());
    Storage = std::make_shared<StorageService>(FileSystem, DataRoot, Sealer);
    Session = std::make_shared<SessionState>();
    Auth = std::make_shared<AuthService>(Api, Tokens, Storage, Session, Network, ThisDevice, "local-app",
                                         "local-secret", true);
    // Api and Auth need each other: Auth is built with Api, so Api can get the refresh callback
    // only afterwards.
    Api->SetTokenManager(Tokens, Auth->RefreshCallback());
    Devices = std::make_shared<DeviceService>(Auth, Network, Session);
}

void PlatformFixture::RestartAsNeverSealed()
{
    // Removing a file that does not exist is no error here, so this also works before anything was
    // sealed.
    std::filesystem::remove(Temp / "sealing.key.sealed");
    Restart();
}

void PlatformFixture::SetOnline(bool online)
{
    NetworkSwitch::SetOffline(!online);
}

AuthInfo PlatformFixture::SignIn(const std::string& code)
{
    const Result<AuthInfo> signedIn = Await(Auth->AuthenticateWithCodeAsync(code));
    if (!signedIn.IsSuccess)
        throw std::runtime_error("Could not sign in: " + signedIn.Error);
    return signedIn.Value;
}

void PlatformFixture::Settle()
{
    // An idle loop is not enough, because a request may still be waiting for its answer. The loop
    // is therefore drained before each look at the client.
    Loop.RunUntil([this] {
        Loop.RunUntilIdle();
        return !_watched->IsBusy();
    });
}

void PlatformFixture::Advance(Duration duration)
{
    // The end is fixed on entry. With a duration of 10 s and timers due after 3 s and 12 s, the
    // clock moves by 3 s, settles, and then moves by 7 s. A duration of zero only settles.
    const TimePoint end = Clock::Now() + duration;
    for (Settle(); Clock::Now() < end; Settle())
        Loop.Time().Advance(std::min(end, Loop.Loop().NextDeadline().value_or(end)) - Clock::Now());
}

JsonValue PlatformFixture::Admin(std::string_view path, std::string_view json) const
{
    return JsonValue::Parse(Server.Post(path, json));
}

void PlatformFixture::Fail(std::string_view operation, std::string_view fault, std::optional<int> count) const
{
    // The doubled braces print as single ones, so the members in `fault` become one JSON object
    // and an empty text becomes {}.
    JsonValue order = JsonValue::Parse(fmt::format("{{{}}}", fault));
    order.Set("operation", operation);
    if (count)
        order.Set("count", *count);
    Admin("faults", order.Dump());
}

JsonArray PlatformFixture::Requests(std::string_view operation) const
{
    JsonArray requests = JsonValue::Parse(Server.Get("requests")).AsArray();
    std::erase_if(requests, [&](const JsonValue& request) { return request["operation"].ToText() != operation; });
    return requests;
}

std::vector<std::string> PlatformFixture::Operations() const
{
    const JsonValue requests = JsonValue::Parse(Server.Get("requests"));
    std::vector<std::string> names;
    for (const JsonValue& request : requests.AsArray()) {
        // Requests whose operation is not a string are left out.
        if (request["operation"].IsString())
            names.push_back(request["operation"].AsString());
    }
    return names;
}

void PlatformFixture::SkipToNextTimer()
{
    const std::optional<TimePoint> deadline = Loop.Loop().NextDeadline();
    // Without a timer the clock has nowhere to go, and AwaitSkippingWaits would loop forever.
    if (!deadline)
        throw std::runtime_error("The task waits for something that will not happen");
    Advance(*deadline - Clock::Now());
}

} // namespace ViviruZI::Testing
