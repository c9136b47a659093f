#include "Core/Support/NetworkLab.h"
#include "Core/Support/TestLoop.h"
#include "Engine/Rtc/PeerConnection.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

namespace ViviruZI::Engine {
namespace {

using Testing::NetworkLab;
using Testing::TestLoop;
using Clock = std::chrono::steady_clock;

/// Two peers of ours across the lab, each sending a voice every 20 ms: the caller in near, as the trainee's device, and
/// the callee in far.
struct MovingCall {
    TestLoop Loop;
    std::shared_ptr<PeerConnection> Caller;
    std::shared_ptr<PeerConnection> Callee;
    std::shared_ptr<AudioSender> Microphone;
    std::shared_ptr<AudioSender> Voice;
    Subscriptions Wiring;

    explicit MovingCall(const NetworkLab& lab)
    {
        {
            const NetworkLab::Inside near(lab.Near());
            Caller = PeerConnection::Create({});
            Microphone = Caller->AddAudioTrack();
        }
        {
            const NetworkLab::Inside far(lab.Far());
            Callee = PeerConnection::Create({});
        }
        Wiring +=
            Caller->LocalCandidate.Subscribe([this](IceCandidate candidate) { Callee->AddRemoteCandidate(candidate); });
        Wiring +=
            Callee->LocalCandidate.Subscribe([this](IceCandidate candidate) { Caller->AddRemoteCandidate(candidate); });
    }

    ~MovingCall()
    {
        Caller->Close();
        Callee->Close();
        PeerConnection::WaitForTeardowns();
    }

    bool Connect()
    {
        auto offer = Loop.Await(Caller->CreateOffer());
        Loop.Await(Caller->SetLocalDescription(SdpType::Offer, offer));
        Loop.Await(Callee->SetRemoteDescription(SdpType::Offer, offer));
        Voice = Callee->AddAudioTrack(0);
        auto answer = Loop.Await(Callee->CreateAnswer());
        Loop.Await(Callee->SetLocalDescription(SdpType::Answer, answer));
        Loop.Await(Caller->SetRemoteDescription(SdpType::Answer, answer));
        Talk(std::chrono::seconds(10), [this] { return Caller->State() == PeerState::Connected; });
        return Caller->State() == PeerState::Connected;
    }

    /// Both ends send 20 ms of a tone at a time, until `done` or the limit.
    void Talk(Clock::duration limit, const std::function<bool()>& done = [] { return false; })
    {
        std::vector<float> tone(960);
        for (const auto until = Clock::now() + limit; Clock::now() < until && !done(); ++_block) {
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = 0.3f * std::sin(2 * std::numbers::pi_v<float> * 440 * float(_block * 960 + i) / 48000);
            Microphone->Push(tone, 48000);
            if (Voice)
                Voice->Push(tone, 48000);
            Loop.RunUntil([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    int _block = 0;
};

struct Change {
    const char* Name;
    std::function<void(const NetworkLab&)> Make;
};

/// When the caller's addresses change under a call that is up, each end hears the other again within a few seconds,
/// with no new description either way: near's addresses replaced by others, and near's gone for three seconds and
/// back. (A far end that moves is found only by its own checks, which our agent does not send once it is connected:
/// the journeys move aiortc's and Chromium's.)
TEST(PathChangeLabTests, EachEndHearsTheOtherAgainAfterEitherMoves)
{
    if (auto why = NetworkLab::Unavailable())
        GTEST_SKIP() << *why;
    const Change changes[] = {
        {"near moves", [](const NetworkLab& lab) { lab.MoveNear(); }},
        {"near gone for 3 s",
         [](const NetworkLab& lab) {
             lab.DropNear();
             std::this_thread::sleep_for(std::chrono::seconds(3));
             lab.ReturnNear();
         }},
    };
    for (const auto& change : changes) {
        NetworkLab lab({.Families = NetworkLab::Family::Ipv4});
        MovingCall call(lab);
        ASSERT_TRUE(call.Connect()) << change.Name;
        call.Talk(std::chrono::seconds(2));
        change.Make(lab);
        call.Talk(std::chrono::seconds(5));
        const auto callerHeard = call.Caller->PacketsReceived();
        const auto calleeHeard = call.Callee->PacketsReceived();
        call.Talk(std::chrono::seconds(2));
        // 2 s of a voice is 50 packets of 40 ms at the fewest, with reports besides; a path that carries nothing
        // brings none.
        EXPECT_GE(call.Caller->PacketsReceived() - callerHeard, 25u) << change.Name;
        EXPECT_GE(call.Callee->PacketsReceived() - calleeHeard, 25u) << change.Name;
    }
}

} // namespace
} // namespace ViviruZI::Engine
