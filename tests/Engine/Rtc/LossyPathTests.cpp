#include "Core/Support/TestLoop.h"
#include "Engine/Rtc/PeerConnection.h"
#include "LossyPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace ViviruZI::Engine {
namespace {

using Testing::LossyPath;
using ::ViviruZI::Testing::TestLoop;

constexpr int OpusPayload = 111;
constexpr size_t SamplesPerPacket = 960 * AudioFormat::Channels;

/// Two peers of ours, joined through a path that loses what the test says: the caller hears the callee's voice and
/// sees its pictures.
struct LossyCall {
    explicit LossyCall(LossyPath::Rule rule) : Path(std::move(rule)) {}

    TestLoop Loop;
    LossyPath Path;
    std::shared_ptr<PeerConnection> Caller = PeerConnection::Create({});
    std::shared_ptr<PeerConnection> Callee = PeerConnection::Create({});
    std::shared_ptr<AudioSender> Microphone = Caller->AddAudioTrack();
    std::shared_ptr<AudioSender> Voice;
    std::shared_ptr<VideoSender> Face;
    std::vector<std::shared_ptr<RemoteTrack>> Heard;
    Subscriptions Wiring;

    /// With what the far end's answer says besides what the stack writes into it.
    void Connect(const std::function<std::string(std::string)>& editAnswer = {})
    {
        Caller->AddVideoReceiver({"video/VP8"});
        Wiring += Caller->LocalCandidate.Subscribe([this](IceCandidate candidate) {
            if (auto through = Path.Through(candidate, true))
                Callee->AddRemoteCandidate(*through);
        });
        Wiring += Callee->LocalCandidate.Subscribe([this](IceCandidate candidate) {
            if (auto through = Path.Through(candidate, false))
                Caller->AddRemoteCandidate(*through);
        });
        Wiring += Caller->TrackAdded.Subscribe([this](std::shared_ptr<RemoteTrack> track) {
            if (track->Audio)
                track->Audio->KeepEverything();
            Heard.push_back(track);
        });
        auto offer = Loop.Await(Caller->CreateOffer());
        Loop.Await(Caller->SetLocalDescription(SdpType::Offer, offer));
        Loop.Await(Callee->SetRemoteDescription(SdpType::Offer, offer));
        Voice = Callee->AddAudioTrack(0);
        Face = Callee->AddVideoTrack(1);
        auto answer = Loop.Await(Callee->CreateAnswer());
        Loop.Await(Callee->SetLocalDescription(SdpType::Answer, answer));
        Loop.Await(Caller->SetRemoteDescription(SdpType::Answer, editAnswer ? editAnswer(answer) : answer));
    }

    /// 20 ms of a tone from the callee, and a picture, at the pace of the clock.
    void Send(int blocks)
    {
        std::vector<float> tone(960);
        for (int block = 0; block < blocks; ++block, ++_block) {
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440 * float(_block * 960 + i) / 48000);
            Voice->Push(tone, 48000);
            Microphone->Push(tone, 48000);
            Face->Push(Image(64, 48, {200, 40, 40, 255}));
            Loop.RunUntil([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Loop.NextFrame();
        }
    }

    std::shared_ptr<RemoteTrack> TrackOf(std::string_view kind) const
    {
        for (const auto& track : Heard)
            if (track->Kind == kind)
                return track;
        return nullptr;
    }

    ~LossyCall()
    {
        Caller->Close();
        Callee->Close();
        PeerConnection::WaitForTeardowns();
    }

private:
    int _block = 0;
};

/// All that a stream holds, in both channels.
std::vector<float> Drain(RemoteAudioStream& stream)
{
    std::vector<float> all;
    std::vector<float> block(4800);
    while (const auto taken = stream.Take(block))
        all.insert(all.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(taken));
    return all;
}

/// The longest run of exact zeros between the first sound and the last, in samples of one channel.
size_t LongestSilence(const std::vector<float>& samples)
{
    const auto first = std::ranges::find_if(samples, [](float sample) { return sample != 0; });
    size_t longest = 0;
    size_t run = 0;
    for (auto at = first; at != samples.end(); ++at) {
        if (*at == 0) {
            ++run;
        } else {
            longest = std::max(longest, run);
            run = 0;
        }
    }
    return longest / AudioFormat::Channels;
}

// Each packet of the far end's voice that is lost on the way is concealed by the decoder: the sound is as long as
// what was sent, and has no silence in it.
TEST(LossyPathTests, EveryPacketOfTheFarEndsVoiceBecomesSoundLostOrNot)
{
    std::atomic<int> sent = 0;
    std::atomic<int> lost = 0;
    LossyCall call([&](bool toCaller, std::span<const std::uint8_t> datagram) {
        if (!toCaller || LossyPath::PayloadType(datagram) != OpusPayload)
            return false;
        // One in twenty, once the voice flows: 5 %.
        if (++sent > 50 && sent % 20 == 0) {
            ++lost;
            return true;
        }
        return false;
    });
    call.Connect();
    for (int block = 0; block < 500 && !call.TrackOf("audio"); ++block)
        call.Send(1);
    auto voice = call.TrackOf("audio");
    ASSERT_TRUE(voice);
    // What came before the track was there may have gone before its stream was: on a busy machine that is several
    // packets. Everything sent from then on is to be heard, and the losses all fall after it.
    const int before = sent;
    ASSERT_LT(before, 50);
    call.Send(250);
    // Nothing more is sent, and what is on its way is listened to until it has all come in: on a busy machine the
    // jitter buffer and the decoder may still hold a good part of it.
    const auto expected = [&] { return static_cast<size_t>(sent - before) * SamplesPerPacket; };
    std::vector<float> heard;
    for (int wait = 0; wait < 500 && heard.size() < expected(); ++wait) {
        call.Loop.RunUntil([] { return true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto more = Drain(*voice->Audio);
        heard.insert(heard.end(), more.begin(), more.end());
    }
    ASSERT_GT(lost, 5);
    EXPECT_GE(heard.size(), expected()) << "of " << sent << " packets sent, " << before << " of them before the track, "
                                        << lost << " were lost";
    EXPECT_LT(LongestSilence(heard), 48u);
}

/// Whether a datagram holds a record of a DTLS handshake (RFC 7983: a first byte of 20 to 63; RFC 6347 §4.1: a
/// change of cipher spec or a handshake message).
bool IsHandshake(std::span<const std::uint8_t> datagram)
{
    return !datagram.empty() && (datagram[0] == 20 || datagram[0] == 22);
}

/// Whether a datagram holds a Certificate in the clear: the first of the flight that follows a hello, each way.
bool CarriesCertificate(std::span<const std::uint8_t> datagram)
{
    constexpr size_t RecordHeader = 13;
    for (size_t at = 0; at + RecordHeader + 1 <= datagram.size();) {
        const bool clear = datagram[at + 3] == 0 && datagram[at + 4] == 0;
        if (datagram[at] == 22 && clear && datagram[at + RecordHeader] == 11)
            return true;
        at += RecordHeader + (size_t{datagram[at + 11]} << 8 | datagram[at + 12]);
    }
    return false;
}

/// Each way, the flight that follows the hello is lost, and so is each datagram of a handshake after it that the
/// path has not carried before, until one comes that it has: the stack's own repeats of a flight are numbered anew,
/// so only an end that sends its flight again as it was gets through. Nothing is lost after that.
class HandshakeLosses {
public:
    bool Drop(bool toCaller, std::span<const std::uint8_t> datagram)
    {
        if (!IsHandshake(datagram))
            return false;
        std::lock_guard lock(_lock);
        auto& way = toCaller ? _toCaller : _toCallee;
        const bool again = !way.Seen.emplace(datagram.begin(), datagram.end()).second;
        way.Again += again ? 1 : 0;
        if (way.Over || (!way.Losing && !CarriesCertificate(datagram)))
            return false;
        way.Losing = true;
        way.Over = again;
        return !again;
    }

    /// How many datagrams came again as they were, to the caller and to the callee.
    std::pair<int, int> Again()
    {
        std::lock_guard lock(_lock);
        return {_toCaller.Again, _toCallee.Again};
    }

private:
    struct Way {
        std::set<std::vector<std::uint8_t>> Seen;
        bool Losing = false;
        bool Over = false;
        int Again = 0;
    };
    std::mutex _lock;
    Way _toCaller; // guarded by _lock
    Way _toCallee; // guarded by _lock
};

// The caller answers the callee's hello, as the player answers a browser's: each end's flight gets through only when
// it sends it again on the other's repeat, the caller's when the callee repeats its hello, and the callee's when the
// caller repeats the flight that the callee's answers. Neither end may hold up the other on the way.
TEST(LossyPathTests, EachEndSendsItsHandshakeFlightAgainWhenTheOtherRepeatsItsOwn)
{
    HandshakeLosses losses;
    LossyCall call(
        [&](bool toCaller, std::span<const std::uint8_t> datagram) { return losses.Drop(toCaller, datagram); });
    call.Connect();
    for (int block = 0; block < 1500 && !call.TrackOf("audio"); ++block)
        call.Send(1);
    const auto [toCaller, toCallee] = losses.Again();
    EXPECT_GT(toCaller, 0) << "datagrams that the callee sent again";
    EXPECT_GT(toCallee, 0) << "datagrams that the caller sent again";
    ASSERT_TRUE(call.TrackOf("audio"));
    call.Send(50);
    std::vector<float> heard;
    for (int wait = 0; wait < 500 && heard.size() < 20 * SamplesPerPacket; ++wait) {
        call.Loop.RunUntil([] { return true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto more = Drain(*call.TrackOf("audio")->Audio);
        heard.insert(heard.end(), more.begin(), more.end());
    }
    EXPECT_GE(heard.size(), 20 * SamplesPerPacket) << "samples heard after the handshake";
}

/// The sizes of the datagrams of the caller's voice, from a point on.
struct VoiceOnTheWire {
    std::atomic<bool> Losing = false;
    std::atomic<int> Packets = 0;
    std::atomic<size_t> Bytes = 0;
    /// The voice that each packet carried while the path lost, in samples at 48 kHz: the step of the RTP timestamp
    /// from one packet to the next, which SRTP leaves in the clear, with how many packets took each step. A pause of
    /// the source steps further once.
    std::mutex StepsLock;
    std::map<std::uint32_t, int> Steps; // guarded by StepsLock
    int Seen = 0;
    /// The sequence number and timestamp of the packet before.
    std::optional<std::pair<std::uint16_t, std::uint32_t>> Last;

    bool Pass(std::span<const std::uint8_t> datagram)
    {
        Packets += 1;
        Bytes += datagram.size();
        const auto sequence = static_cast<std::uint16_t>(datagram[2] << 8 | datagram[3]);
        const auto timestamp = std::uint32_t{datagram[4]} << 24 | std::uint32_t{datagram[5]} << 16 |
                               std::uint32_t{datagram[6]} << 8 | datagram[7];
        if (Losing && Last && static_cast<std::uint16_t>(sequence - Last->first) == 1) {
            std::lock_guard lock(StepsLock);
            ++Steps[timestamp - Last->second];
        }
        Last.emplace(sequence, timestamp);
        // Three in ten, and more in bursts: a path that cannot carry what is sent.
        return Losing && ++Seen % 10 < 3;
    }

    /// The bytes since the last call: the voice's rate, headers and all, over a stretch of the same length.
    double Taken()
    {
        Packets = 0;
        return static_cast<double>(Bytes.exchange(0));
    }
};

// A browser sends speech at about 32 kbit/s; twice that only costs a trainee's uplink. Where the far end reports
// that much of it is lost, the voice slows down rather than go on losing as much.
TEST(LossyPathTests, TheVoiceGoesAtASpeechRateAndSlowsDownWhereTheFarEndLosesMuchOfIt)
{
    VoiceOnTheWire wire;
    LossyCall call([&](bool toCaller, std::span<const std::uint8_t> datagram) {
        return !toCaller && LossyPath::PayloadType(datagram) == OpusPayload && wire.Pass(datagram);
    });
    call.Connect();
    for (int block = 0; block < 500 && !call.TrackOf("audio"); ++block)
        call.Send(1);
    wire.Taken();
    call.Send(100);
    const auto cleanPackets = wire.Packets.load();
    const auto clean = wire.Taken();
    // 32 kbit/s is 80 bytes of sound every 20 ms, with RTP's and SRTP's 30 bytes or so around them.
    EXPECT_LT(clean / std::max(1, cleanPackets), 140) << "bytes a packet";
    wire.Losing = true;
    // The far end reports every two to eight seconds: the first report that covers the loss alone may come eight
    // seconds after it began.
    call.Send(600);
    wire.Taken();
    call.Send(100);
    const auto lossy = wire.Taken();
    EXPECT_LT(lossy, clean * 0.8) << "bytes over the same stretch, against " << clean << " before the loss";
}

// A far end that takes no packets longer than 20 ms (its answer's a=maxptime) gets none, however much it loses: the
// voice still slows down, in packets of that length.
TEST(LossyPathTests, UnderLossThePacketsStayWithinTheLongestThatTheAnswerTakes)
{
    VoiceOnTheWire wire;
    LossyCall call([&](bool toCaller, std::span<const std::uint8_t> datagram) {
        return !toCaller && LossyPath::PayloadType(datagram) == OpusPayload && wire.Pass(datagram);
    });
    call.Connect([](std::string answer) {
        const auto audio = answer.find("a=rtpmap:111 ");
        EXPECT_NE(audio, std::string::npos) << answer;
        return answer.insert(answer.find('\n', audio) + 1, "a=maxptime:20\r\n");
    });
    for (int block = 0; block < 500 && !call.TrackOf("audio"); ++block)
        call.Send(1);
    wire.Taken();
    call.Send(100);
    const auto clean = wire.Taken();
    wire.Losing = true;
    call.Send(600);
    wire.Taken();
    call.Send(100);
    EXPECT_LT(wire.Taken(), clean * 0.8) << "bytes over the same stretch, against " << clean << " before the loss";
    std::lock_guard lock(wire.StepsLock);
    int all = 0;
    for (const auto& [step, packets] : wire.Steps)
        all += packets;
    EXPECT_GT(wire.Steps[960], all * 9 / 10)
        << "of " << all << " packets carried 20 ms; the most common step is "
        << std::ranges::max_element(wire.Steps, {}, [](const auto& entry) { return entry.second; })->first;
}

} // namespace
} // namespace ViviruZI::Engine
