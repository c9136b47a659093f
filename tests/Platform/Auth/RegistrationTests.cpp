#include "Core/Support/FileFaults.h"
#include "Platform/Auth/Registration/RegistrationProtocol.h"
#include "Platform/Support/PlatformFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;

constexpr const char* NotConfirmed = "Device registration confirmation timeout";

struct RegistrationTest : PlatformFixture {
    /// Enters a registration code and returns once the device waits for the administrator.
    Task<Result<AuthInfo>> BeginRegistration(std::string_view mode = "REGISTERED_GROUP")
    {
        const JsonValue order = JsonObject{{"type", "DEVICE_REGISTRATION"},
                                           {"confirmationRequired", true},
                                           {"device", JsonObject{{"registration", mode}}}};
        auto registration = Auth->AuthenticateWithCodeAsync(Admin("codes", order.Dump())["code"].ToText(),
                                                            Patience.Renew(), [this] { ++TimesWaited; });
        Settle();
        return registration;
    }

    void StopWaitingFor(const Task<Result<AuthInfo>>& registration)
    {
        Patience.Cancel();
        EXPECT_FALSE(Await(registration).IsSuccess);
    }

    std::string StoredCode() { return Await(Storage->LoadVerificationCodeAsync()); }
    Result<DeviceData> Check() { return AwaitSkippingWaits(Auth->CheckDeviceRegistrationAsync()); }

    CancellationTokenSource Patience;
    int TimesWaited = 0;
};

struct EachModeTest : RegistrationTest, testing::WithParamInterface<DeviceRegistration> {};

TEST_P(EachModeTest, RegistersIsConfirmedLateRecoversAndIsDeregistered)
{
    StopWaitingFor(BeginRegistration(WireName(GetParam())));
    EXPECT_FALSE(Check().IsSuccess);
    Admin("sessions/latest/confirm");
    Restart();
    EXPECT_TRUE(Check().IsSuccess);

    Admin("devices/latest/unbind");
    Restart();
    const DeviceStartupResult recovered = Await(Devices->CheckAndRestoreAsync());
    EXPECT_EQ(Devices->CurrentRegistration(), GetParam()) << recovered.Error;
    EXPECT_EQ(ThisDevice->Id.size(), 36u);
    EXPECT_EQ(Await(Storage->LoadEffectiveDeviceIdAsync()), ThisDevice->Id);

    int deregistrations = 0;
    const auto listening = Devices->DeviceDeregistered.Subscribe([&](const DeviceData&) { ++deregistrations; });
    Settle();
    Admin("devices/" + ThisDevice->Id + "/deregister");
    Advance(15s);
    EXPECT_EQ(deregistrations, 1);
    EXPECT_FALSE(Devices->IsPolling());
    EXPECT_EQ(Devices->CurrentDevice(), std::nullopt);

    Restart();
    EXPECT_THAT(Check().Error, testing::HasSubstr("Invalid request"));
    EXPECT_EQ(Check().Error, "No stored verification code");
}

INSTANTIATE_TEST_SUITE_P(, EachModeTest,
                         testing::Values(DeviceRegistration::RegisteredGroup, DeviceRegistration::RegisteredAnonymous,
                                         DeviceRegistration::RegisteredTrainee),
                         [](const auto& mode) { return EnumName(mode.param); });

TEST_F(RegistrationTest, APollWithoutAnAnswerDoesNotEndTheWait)
{
    const auto registration = BeginRegistration();
    EXPECT_EQ(TimesWaited, 1);
    Fail("CurrentSession", R"("type": "truncate")", 1);
    Advance(7s);
    EXPECT_TRUE(Auth->IsRegisteringDevice());

    Admin("sessions/latest/confirm");
    const Result<AuthInfo> registered = AwaitSkippingWaits(registration);
    ASSERT_TRUE(registered.Value.Device) << registered.Error;
    EXPECT_FALSE(Auth->IsRegisteringDevice());
}

TEST_F(RegistrationTest, AFirstRegistrationThatIsClosedLeavesNoCode)
{
    const auto registration = BeginRegistration();
    EXPECT_TRUE(Await(Auth->CancelDeviceRegistrationAsync()).IsSuccess);
    EXPECT_EQ(AwaitSkippingWaits(registration).Error, NotConfirmed);
    EXPECT_FALSE(Auth->HasStoredVerificationCode());
}

TEST_F(RegistrationTest, TheDeviceGrantIsTriedThreeTimesAlsoWithoutAnAnswer)
{
    SignIn("700004");
    const TimePoint start = Clock::Now();
    Fail("CreateTokenWithDevice", R"("type": "truncate")", 2);
    EXPECT_TRUE(Check().IsSuccess);
    EXPECT_EQ(Clock::Now() - start, 4500ms);

    Fail("CreateTokenWithDevice", R"("type": "status", "status": 503)", 3);
    EXPECT_EQ(Check().Error, "HTTP 503: Service Unavailable");
    EXPECT_TRUE(Auth->HasStoredVerificationCode());
}

TEST_F(RegistrationTest, TheDeviceGrantFollowsNoRedirectWithTheDevicesCode)
{
    const LocalPlatform elsewhere;
    SignIn("700004");
    for (const int status : {307, 308}) {
        Fail("CreateTokenWithDevice",
             fmt::format(R"("type": "redirect", "status": {}, "location": "{}")", status, elsewhere.ApiUrl()), 3);
        EXPECT_EQ(Check().Error, fmt::format("HTTP {}: {} Redirect to {}, which is not followed", status,
                                             status == 307 ? "Temporary" : "Permanent", elsewhere.ApiUrl()));
    }
    EXPECT_EQ(elsewhere.Get("requests"), "[]");
    EXPECT_TRUE(Auth->HasStoredVerificationCode());
}

TEST_F(RegistrationTest, ARecoveryThatDidNotGetThroughIsTriedAgain)
{
    SignIn("700004");
    Admin("devices/latest/unbind");
    Fail("CreateTokenWithRecovery", R"("type": "status")", 1);
    EXPECT_FALSE(Check().IsSuccess);
    EXPECT_TRUE(Check().IsSuccess);
}

TEST_F(RegistrationTest, ARefusedReRegistrationLeavesTheOldOneAsItWas)
{
    SignIn("700004");
    const std::string code = StoredCode();
    const std::string token = Tokens->GetAccessToken();

    const auto registration = BeginRegistration("REGISTERED_TRAINEE");
    Admin("sessions/latest/close");
    EXPECT_EQ(AwaitSkippingWaits(registration).Error, NotConfirmed);
    EXPECT_EQ(StoredCode(), code);
    EXPECT_EQ(Tokens->GetAccessToken(), token);
    EXPECT_FALSE(Storage->HasPendingRegistrations());
}

TEST_F(RegistrationTest, ALateConfirmationIsAdoptedWhicheverFileOperationFails)
{
    SignIn("700004");
    const std::string oldCode = StoredCode();
    StopWaitingFor(BeginRegistration("REGISTERED_TRAINEE"));
    const auto pending = Await(Storage->LoadPendingRegistrationsAsync());
    Admin("sessions/latest/confirm");
    Admin("tokens/revoke");

    for (int operation = 1;; ++operation) {
        Await(Storage->SaveVerificationCodeAsync(oldCode));
        Await(Storage->SavePendingRegistrationsAsync(pending));
        FileFaults faults(operation);
        Await(Auth->ResolvePendingRegistrationsAsync());
        faults.Stop();

        Restart();
        EXPECT_TRUE(Check().IsSuccess) << operation;
        EXPECT_EQ(StoredCode(), pending.at(0).VerificationCode) << operation;
        EXPECT_FALSE(Storage->HasPendingRegistrations());
        if (!faults.HasStruck())
            break;
    }
}

TEST_F(RegistrationTest, APendingRegistrationIsKeptForTenMinutesOrUnreadableForAWeek)
{
    SignIn("700004");
    const auto isKeptFor = [&](Duration pastDeadline) {
        StopWaitingFor(BeginRegistration());
        const DateTime deadline = Await(Storage->LoadPendingRegistrationsAsync()).at(0).ExpiresAt;
        Loop.Time().Advance(FromSeconds((deadline - DateTime::UtcNow()).count()) + pastDeadline - 1s);
        Await(Auth->ResolvePendingRegistrationsAsync());
        const bool wasKept = Storage->HasPendingRegistrations();
        Loop.Time().Advance(2s);
        Await(Auth->ResolvePendingRegistrationsAsync());
        return wasKept && !Storage->HasPendingRegistrations();
    };
    EXPECT_TRUE(isKeptFor(10min));

    Admin("clock", R"({"advanceSeconds": 3600})");
    Admin("faults", R"({"operation": "CurrentSession", "type": "status", "skip": 1})");
    EXPECT_TRUE(isKeptFor(std::chrono::days(7)));
}

TEST(RegistrationProtocol, OnlyThePlatformsOwnWordIsARejection)
{
    EXPECT_TRUE(IsDefinitiveRecoveryRejection(false, FailureKind::Refused, "invalid request [VALIDATION_FAILED]"));
    EXPECT_FALSE(IsDefinitiveRecoveryRejection(true, FailureKind::Refused, "Invalid request"));
    EXPECT_FALSE(IsDefinitiveRecoveryRejection(false, FailureKind::Rejected, "HTTP 400: Invalid request"));
    EXPECT_TRUE(IsAuthRejection(FailureKind::Forbidden));
    EXPECT_FALSE(IsAuthRejection(FailureKind::NoAnswer));
}

} // namespace
} // namespace ViviruZI::Testing
