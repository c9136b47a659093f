#pragma once

#include "Core/Crypto/Sealer.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/Auth/AuthService.h"
#include "Platform/Device/DeviceService.h"
#include "Platform/Internal/GraphQLClient.h"
#include "Platform/Internal/StorageService.h"
#include "Platform/Internal/TokenManager.h"
#include "Platform/Records/DeviceInfo.h"
#include "Platform/SessionState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Testing {

class WatchedHttpClient;

/// A freshly installed player's sign-in layer, on the real adapters, with the local platform at the other end.
/// The clock stands still unless the test moves it.
class PlatformFixture : public ::testing::Test {
protected:
    /// Tests without content share one server, which is reset for each.
    explicit PlatformFixture(const std::filesystem::path& contentFolder = {});
    ~PlatformFixture() override;

    /// Ends everything that is under way and builds the adapters and services anew over the same files.
    void Restart();
    /// Restarts as on a device that no version has sealed a queue on: the key store forgets what it has sealed.
    void RestartAsNeverSealed();
    /// Switches all HTTP and the network checker.
    static void SetOnline(bool online);
    /// Throws when that fails. The default code is Robin's, user 1.
    Platform::AuthInfo SignIn(const std::string& code = "123456");

    /// Runs until no request and no file operation is left. No time passes.
    void Settle();
    /// Moves the clock from timer to timer, and lets the requests that each one starts finish before the next.
    void Advance(Duration duration);

    /// Waits without moving the clock.
    template <class T>
    T Await(Task<T> task)
    {
        return Loop.Await(std::move(task));
    }

    /// Waits, and moves the clock on to the next timer whenever nothing else is left.
    template <class T>
    T AwaitSkippingWaits(Task<T> task)
    {
        for (Settle(); !task.IsCompleted();)
            SkipToNextTimer();
        return task.Get();
    }

    /// An admin call of the local platform.
    JsonValue Admin(std::string_view path, std::string_view json = "{}") const;
    /// Orders a fault, given as JSON members, for the next `count` requests of an operation or for all of them.
    void Fail(std::string_view operation, std::string_view fault, std::optional<int> count = {}) const;
    /// What arrived at the platform under this operation name, oldest first.
    JsonArray Requests(std::string_view operation) const;
    /// The operation names of all API requests, oldest first.
    std::vector<std::string> Operations() const;

private:
    void SkipToNextTimer();

    std::unique_ptr<LocalPlatform> _ownServer;
    std::shared_ptr<WatchedHttpClient> _watched;

protected:
    LocalPlatform& Server;
    TempDirectory Temp;
    const std::filesystem::path DataRoot = Temp / "data";
    LogCapture Logs;
    TestLoop Loop;

    std::shared_ptr<IHttpClient> Http;
    std::shared_ptr<IFileSystem> FileSystem;
    std::shared_ptr<Core::Sealer> Sealer;
    std::shared_ptr<ITokenStorage> TokenStorage;
    std::shared_ptr<INetworkChecker> Network;

    std::shared_ptr<Platform::DeviceInfo> ThisDevice;
    std::shared_ptr<Platform::TokenManager> Tokens;
    std::shared_ptr<Platform::GraphQLClient> Api;
    std::shared_ptr<Platform::StorageService> Storage;
    std::shared_ptr<Platform::SessionState> Session;
    std::shared_ptr<Platform::AuthService> Auth;
    std::shared_ptr<Platform::DeviceService> Devices;
};

} // namespace ViviruZI::Testing
