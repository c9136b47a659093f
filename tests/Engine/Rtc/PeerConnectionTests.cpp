#include "Core/Support/LogCapture.h"
#include "Core/Support/TestLoop.h"
#include "Engine/Rtc/GstLibraries.h"
#include "Engine/Rtc/PeerConnection.h"

#include <gmock/gmock.h>

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <set>
#include <sstream>
#include <thread>

namespace ViviruZI::Engine {
namespace {

using Testing::TestLoop;

/// Two peers of ours, joined on loopback: the offering one calls, the answering one sends pictures back.
struct Call {
    TestLoop Loop;
    std::shared_ptr<PeerConnection> Caller = PeerConnection::Create({});
    std::shared_ptr<PeerConnection> Callee = PeerConnection::Create({});
    Subscriptions Wiring;

    void Join()
    {
        Wiring +=
            Caller->LocalCandidate.Subscribe([this](IceCandidate candidate) { Callee->AddRemoteCandidate(candidate); });
        Wiring +=
            Callee->LocalCandidate.Subscribe([this](IceCandidate candidate) { Caller->AddRemoteCandidate(candidate); });
        auto offer = Loop.Await(Caller->CreateOffer());
        Loop.Await(Caller->SetLocalDescription(SdpType::Offer, offer));
        Loop.Await(Callee->SetRemoteDescription(SdpType::Offer, offer));
    }

    void Answer()
    {
        auto answer = Loop.Await(Callee->CreateAnswer());
        Loop.Await(Callee->SetLocalDescription(SdpType::Answer, answer));
        Loop.Await(Caller->SetRemoteDescription(SdpType::Answer, answer));
    }
};

int MediaLineOf(const std::string& sdp, std::string_view kind)
{
    int line = 0;
    for (size_t at = sdp.find("m="); at != std::string::npos; at = sdp.find("\nm=", at + 1), ++line) {
        auto start = sdp[at] == '\n' ? at + 1 : at;
        if (sdp.compare(start + 2, kind.size(), kind) == 0)
            return line;
    }
    return -1;
}

TEST(PeerConnectionTests, TwoPeersOnLoopbackCarrySoundPicturesAndMessagesBothWays)
{
    Call call;
    auto channel = call.Caller->CreateDataChannel("session", true);
    auto microphone = call.Caller->AddAudioTrack();
    call.Caller->AddVideoReceiver({"video/VP8"});

    std::shared_ptr<DataChannel> calleeChannel;
    std::vector<std::shared_ptr<RemoteTrack>> callerTracks;
    std::vector<std::shared_ptr<RemoteTrack>> calleeTracks;
    call.Wiring +=
        call.Callee->ChannelAdded.Subscribe([&](std::shared_ptr<DataChannel> added) { calleeChannel = added; });
    call.Wiring +=
        call.Caller->TrackAdded.Subscribe([&](std::shared_ptr<RemoteTrack> track) { callerTracks.push_back(track); });
    call.Wiring +=
        call.Callee->TrackAdded.Subscribe([&](std::shared_ptr<RemoteTrack> track) { calleeTracks.push_back(track); });

    call.Join();
    auto offer = call.Loop.Await(call.Caller->CreateOffer());
    ASSERT_GE(MediaLineOf(offer, "audio"), 0);
    auto voice = call.Callee->AddAudioTrack(MediaLineOf(offer, "audio"));
    auto face = call.Callee->AddVideoTrack(MediaLineOf(offer, "video"));
    call.Answer();

    call.Loop.RunUntil(
        [&] { return call.Caller->State() == PeerState::Connected && channel->IsOpen() && calleeChannel; });
    std::vector<std::string> heard;
    call.Wiring += calleeChannel->Received.Subscribe([&](std::string text) { heard.push_back(text); });
    std::vector<std::string> answered;
    call.Wiring += channel->Received.Subscribe([&](std::string text) { answered.push_back(text); });
    channel->Send("hello");
    call.Loop.RunUntil([&] { return calleeChannel->IsOpen() && !heard.empty(); });
    calleeChannel->Send("hi");

    // A tone of 440 Hz each way, and pictures from the callee.
    std::vector<float> tone(960);
    std::optional<Image> seen;
    std::vector<std::shared_ptr<RemoteTrack>> pictures;
    Subscriptions shown;
    // The callee's track is there before its first sound has come through the jitter buffer: what it plays is listened
    // to a block at a time, as the mixer would take it, until the tone is in it.
    bool toneHeard = false;
    std::vector<float> played(2 * 960);
    for (int block = 0; block < 400 && (!seen || answered.empty() || !toneHeard); ++block) {
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440 * float(block * 960 + i) / 48000);
        microphone->Push(tone, 48000);
        voice->Push(tone, 48000);
        Image picture(64, 48, {200, 40, 40, 255});
        face->Push(picture);
        for (auto& track : callerTracks)
            if (track->Kind == "video" && shown.IsEmpty())
                shown += track->Picture.Subscribe([&](const Image& image) { seen = image; });
        call.Loop.RunUntil([] { return true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        call.Loop.NextFrame();
        if (!calleeTracks.empty() && calleeTracks[0]->Audio && !toneHeard) {
            std::ranges::fill(played, 0.0f);
            calleeTracks[0]->Audio->Read(played);
            double energy = 0;
            for (float sample : played)
                energy += sample * sample;
            toneHeard = energy / static_cast<double>(played.size()) > 0.01;
        }
    }
    EXPECT_EQ(heard, std::vector<std::string>{"hello"});
    EXPECT_EQ(answered, std::vector<std::string>{"hi"});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Width(), 64);
    EXPECT_GT(seen->At(32, 24).R, 150);
    ASSERT_EQ(calleeTracks.size(), 1u);
    EXPECT_EQ(calleeTracks[0]->Kind, "audio");
    EXPECT_TRUE(toneHeard) << "the callee heard no tone in eight seconds";

    auto stats = call.Loop.Await(call.Caller->InboundStats());
    EXPECT_FALSE(stats.empty());
    call.Caller->Close();
    call.Callee->Close();
}

/// The lines of the section of the kind, from its m= line up to the next.
std::vector<std::string> SectionOf(const std::string& sdp, std::string_view kind)
{
    std::vector<std::string> lines;
    bool inside = false;
    size_t from = 0;
    for (size_t end = sdp.find('\n'); end != std::string::npos; from = end + 1, end = sdp.find('\n', from)) {
        auto line = sdp.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("m="))
            inside = line.starts_with("m=" + std::string(kind));
        if (inside)
            lines.push_back(line);
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, std::string_view start)
{
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(start); });
}

TEST(PeerConnectionTests, TheOfferNamesOpusAndItsStreamAsOtherStacksExpect)
{
    TestLoop loop;
    auto peer = PeerConnection::Create({});
    auto channel = peer->CreateDataChannel("session", true);
    auto microphone = peer->AddAudioTrack();
    peer->AddVideoReceiver();
    auto offer = loop.Await(peer->CreateOffer());
    const auto audio = SectionOf(offer, "audio");
    ASSERT_FALSE(audio.empty()) << offer;
    // Two channels in the rtpmap, whatever is sent; a bare "OPUS/48000" is refused.
    EXPECT_TRUE(HasLine(audio, "a=rtpmap:111 OPUS/48000/2")) << offer;
    EXPECT_TRUE(HasLine(audio, "a=mid:")) << offer;
    // What lets a receiver route the packets of a bundle to this track.
    EXPECT_TRUE(HasLine(audio, "a=msid:")) << offer;
    EXPECT_TRUE(HasLine(audio, "a=ssrc:")) << offer;
    EXPECT_TRUE(std::ranges::any_of(audio, [](const std::string& line) {
        return line.starts_with("a=extmap:") && line.ends_with(" urn:ietf:params:rtp-hdrext:sdes:mid");
    })) << offer;
    EXPECT_TRUE(HasLine(audio, "a=sendrecv")) << offer;
    // The far end is asked for the redundancy that recovers a lost packet of its voice from the next one.
    EXPECT_TRUE(HasLine(audio, "a=fmtp:111 minptime=10;useinbandfec=1")) << offer;
    // Its loss is concealed, not asked for again.
    EXPECT_FALSE(HasLine(audio, "a=rtcp-fb:111 nack")) << offer;
    const auto video = SectionOf(offer, "video");
    EXPECT_TRUE(HasLine(video, "a=recvonly")) << offer;
    // A lost packet of a picture is asked for again, and a broken picture repaired with a key frame.
    EXPECT_TRUE(HasLine(video, "a=rtcp-fb:96 nack")) << offer;
    EXPECT_TRUE(HasLine(video, "a=rtcp-fb:96 nack pli")) << offer;
    EXPECT_TRUE(std::ranges::any_of(video, [](const std::string& line) {
        return line.starts_with("a=rtpmap:") && line.find(" rtx/90000") != std::string::npos;
    })) << offer;
    EXPECT_NE(offer.find("\na=group:BUNDLE "), std::string::npos) << offer;
    // Every section of the bundle announces the MID extension, and nothing is offered that no packet carries: the
    // voice's packets carry the transport-wide sequence, and the far end is asked for feedback on them alone.
    EXPECT_TRUE(HasLine(video, "a=extmap:1 urn:ietf:params:rtp-hdrext:sdes:mid")) << offer;
    EXPECT_TRUE(HasLine(audio, "a=extmap:2 http://www.ietf.org/id/draft-holmer-rmcat-transport-wide-cc-extensions-01"))
        << offer;
    EXPECT_TRUE(HasLine(audio, "a=rtcp-fb:111 transport-cc")) << offer;
    EXPECT_FALSE(std::ranges::any_of(video, [](const std::string& line) {
        return line.find("transport-cc") != std::string::npos;
    })) << offer;
}

/// A closed connection resets its channels' streams before it goes, so the far end's channel closes at once rather
/// than when ICE consent fails many seconds later; and the program can wait for the teardown to be over.
/// From now on until the end of the program, the warnings and criticals that GLib and the stack report.
std::shared_ptr<std::atomic<int>> CountGlibComplaints()
{
    static auto count = std::make_shared<std::atomic<int>>(0);
    static const bool installed = [] {
        g_log_set_default_handler(
            [](const gchar*, GLogLevelFlags level, const gchar* message, gpointer) {
                if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
                    count->fetch_add(1);
                    ADD_FAILURE() << message;
                }
            },
            nullptr);
        return true;
    }();
    (void)installed;
    count->store(0);
    return count;
}

TEST(PeerConnectionTests, ClosingClosesTheFarEndsChannelAndTheTeardownCanBeAwaited)
{
    Call call;
    auto channel = call.Caller->CreateDataChannel("session", true);
    auto microphone = call.Caller->AddAudioTrack();
    std::shared_ptr<DataChannel> farChannel;
    int farClosed = 0;
    Subscriptions watching;
    call.Wiring += call.Callee->ChannelAdded.Subscribe([&](std::shared_ptr<DataChannel> added) {
        farChannel = added;
        watching += added->Closed.Subscribe([&] { ++farClosed; });
    });
    call.Join();
    auto voice = call.Callee->AddAudioTrack(0);
    call.Answer();
    call.Loop.RunUntil([&] { return channel->IsOpen() && farChannel && farChannel->IsOpen(); });

    // As the session leaves: nothing of ours closes the channel first.
    call.Caller->Close();
    call.Loop.RunUntil([&] { return farClosed == 1; });
    EXPECT_FALSE(farChannel->IsOpen());
    PeerConnection::WaitForTeardowns();
    call.Callee->Close();
    PeerConnection::WaitForTeardowns();
}

// Neither end ever hears of the other's candidates, so DTLS never starts: each close has no session to send a
// close_notify on, and goes without a complaint of the stack.
TEST(PeerConnectionTests, ACallThatNeverCameUpClosesQuietly)
{
    const auto complaints = CountGlibComplaints();
    {
        TestLoop loop;
        auto caller = PeerConnection::Create({});
        auto callee = PeerConnection::Create({});
        auto channel = caller->CreateDataChannel("session", true);
        auto microphone = caller->AddAudioTrack();
        auto offer = loop.Await(caller->CreateOffer());
        loop.Await(caller->SetLocalDescription(SdpType::Offer, offer));
        loop.Await(callee->SetRemoteDescription(SdpType::Offer, offer));
        auto answer = loop.Await(callee->CreateAnswer());
        loop.Await(callee->SetLocalDescription(SdpType::Answer, answer));
        loop.Await(caller->SetRemoteDescription(SdpType::Answer, answer));
        caller->Close();
        callee->Close();
        PeerConnection::WaitForTeardowns();
    }
    EXPECT_EQ(complaints->load(), 0);
}

/// The description with every fingerprint line made over by `edit`, from its hash's name and its digest.
std::string WithFingerprints(std::string sdp,
                             const std::function<std::string(std::string_view hash, std::string_view digest)>& edit)
{
    constexpr std::string_view prefix = "a=fingerprint:";
    for (size_t at = sdp.find(prefix); at != std::string::npos; at = sdp.find(prefix, at + 1)) {
        const auto end = sdp.find_first_of("\r\n", at);
        const auto line = std::string_view(sdp).substr(at + prefix.size(), end - at - prefix.size());
        const auto space = line.find(' ');
        sdp.replace(at, end - at, std::string(prefix) + edit(line.substr(0, space), line.substr(space + 1)));
    }
    return sdp;
}

/// Another certificate's.
std::string Foreign(std::string_view, std::string_view)
{
    return "sha-256 3A:51:0C:7E:99:12:AB:F0:44:6D:21:8E:B3:5C:07:D9:E2:18:6F:A4:90:3B:C5:77:1D:E8:02:6A:B9:4F:33:C1";
}

/// A SHA-1 digest alone, which is too weak to be taken for the certificate's whatever it says.
std::string Sha1Only(std::string_view, std::string_view)
{
    return "sha-1 85:A0:CF:83:C4:F8:0B:86:D6:AF:A3:C5:FC:75:4B:F7:19:EC:0F:3F";
}

/// The certificate's own digest, under the name of another hash.
std::string Renamed(std::string_view, std::string_view digest)
{
    return "sha-512 " + std::string(digest);
}

std::string WithSetup(std::string sdp, std::string_view role)
{
    for (size_t at = sdp.find("a=setup:"); at != std::string::npos; at = sdp.find("a=setup:", at + 1))
        sdp.replace(at, sdp.find_first_of("\r\n", at) - at, "a=setup:" + std::string(role));
    return sdp;
}

// Whoever can change the answer on its way would otherwise sit in the middle of the call with a certificate of his
// own. The caller's voice and channel must reach nobody, whichever end of the handshake it is, whether the answer
// names another certificate or none that can be trusted.
TEST(PeerConnectionTests, ACertificateThatTheAnswerDoesNotNameFailsTheHandshakeBeforeAnythingFlows)
{
    struct Case {
        const char* FarEndSetup;
        std::string (*Edit)(std::string_view, std::string_view);
        const char* Refusal;
    };
    const Case cases[] = {{"active", Foreign, "none of the fingerprints"},
                          {"passive", Foreign, "none of the fingerprints"},
                          {"active", Sha1Only, "no SHA-2 fingerprint"},
                          {"passive", Renamed, "no SHA-2 fingerprint"}};
    for (const auto& [farEndSetup, edit, refusal] : cases) {
        SCOPED_TRACE(std::string(farEndSetup) + ", " + refusal);
        Call call;
        auto channel = call.Caller->CreateDataChannel("session", true);
        auto microphone = call.Caller->AddAudioTrack();
        std::vector<std::string> refusals;
        call.Wiring += call.Caller->CertificateRefused.Subscribe([&](std::string why) { refusals.push_back(why); });
        std::shared_ptr<DataChannel> calleeChannel;
        call.Wiring +=
            call.Callee->ChannelAdded.Subscribe([&](std::shared_ptr<DataChannel> added) { calleeChannel = added; });
        bool calleeRefused = false;
        call.Wiring += call.Callee->CertificateRefused.Subscribe([&](std::string) { calleeRefused = true; });

        call.Join();
        auto offer = call.Loop.Await(call.Caller->CreateOffer());
        auto voice = call.Callee->AddAudioTrack(MediaLineOf(offer, "audio"));
        auto answer = WithSetup(call.Loop.Await(call.Callee->CreateAnswer()), farEndSetup);
        call.Loop.Await(call.Callee->SetLocalDescription(SdpType::Answer, answer));
        call.Loop.Await(call.Caller->SetRemoteDescription(SdpType::Answer, WithFingerprints(answer, edit)));

        std::vector<float> tone(960, 0.25f);
        call.Loop.RunUntil([&] {
            microphone->Push(tone, 48000);
            voice->Push(tone, 48000);
            return (!refusals.empty() && call.Caller->State() == PeerState::Failed) || channel->IsOpen();
        });
        EXPECT_THAT(refusals, testing::ElementsAre(testing::HasSubstr(refusal)));
        EXPECT_FALSE(calleeRefused);
        EXPECT_FALSE(channel->IsOpen());
        EXPECT_FALSE(calleeChannel && calleeChannel->IsOpen());
        for (auto* end : {call.Caller.get(), call.Callee.get()})
            for (const auto& stream : call.Loop.Await(end->InboundStats()))
                EXPECT_EQ(stream.PacketsReceived, 0u) << stream.Kind;
    }
}

/// What came in is counted while the far end sends, and stops with it; the far end's closing of its DTLS session is
/// told once, where the stack itself would go on calling the connection connected.
TEST(PeerConnectionTests, AFarEndThatLeavesIsToldAndWhatComesInStops)
{
    Call call;
    auto channel = call.Caller->CreateDataChannel("session", true);
    auto microphone = call.Caller->AddAudioTrack();
    std::vector<std::string> left;
    call.Wiring += call.Caller->FarEndLeft.Subscribe([&](std::string what) { left.push_back(what); });
    call.Join();
    auto voice = call.Callee->AddAudioTrack(0);
    call.Answer();
    call.Loop.RunUntil([&] { return call.Caller->State() == PeerState::Connected && channel->IsOpen(); });

    // At a microphone's pace, for at most `blocks` of 20 ms or until `done`.
    std::vector<float> tone(960, 0.1f);
    const auto talk = [&](int blocks, bool talking, const std::function<bool()>& done) {
        for (int block = 0; block < blocks && !done(); ++block) {
            if (talking)
                voice->Push(tone, 48000);
            call.Loop.RunUntil([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            call.Loop.NextFrame();
        }
    };
    const auto before = call.Caller->PacketsReceived();
    talk(400, true, [&] { return call.Caller->PacketsReceived() > before + 10; });
    EXPECT_GT(call.Caller->PacketsReceived(), before + 10);
    EXPECT_TRUE(left.empty());

    call.Callee->Close();
    PeerConnection::WaitForTeardowns();
    call.Loop.RunUntil([&] { return !left.empty(); });
    const auto after = call.Caller->PacketsReceived();
    talk(25, false, [] { return false; });
    EXPECT_EQ(call.Caller->PacketsReceived(), after);
    EXPECT_EQ(left, std::vector<std::string>{"it closed its DTLS session"});
    call.Caller->Close();
    PeerConnection::WaitForTeardowns();
}

TEST(PeerConnectionTests, ACandidateWithoutAMediaLineIsRefused)
{
    TestLoop loop;
    auto peer = PeerConnection::Create({});
    EXPECT_THROW(peer->AddRemoteCandidate({"candidate:1 1 UDP 1 127.0.0.1 9 typ host", std::nullopt, std::nullopt}),
                 RtcError);
}

TEST(PeerConnectionTests, AMissingMediaLibraryOrFunctionIsAnRtcErrorThatNamesIt)
{
    // Told apart from the stack's other refusals: an incomplete installation fails every call the same way.
    const auto errorOf = [](auto open) -> std::string {
        try {
            open();
        } catch (const RtcLibraryMissing& error) {
            return error.what();
        }
        return "no error";
    };
    LazyLibrary missing = Detail::Gstreamer;
    missing.File = "libgstreamer-1.0.so.0-missing";
    EXPECT_THAT(errorOf([&] { OpenLibrary(missing); }),
                testing::StartsWith("The WebRTC library libgstreamer-1.0.so.0-missing cannot be opened: "));
    EXPECT_EQ(errorOf([] { FindFunction(Detail::Gstreamer, OpenLibrary(Detail::Gstreamer), "gst_no_such_call"); }),
              "The WebRTC library libgstreamer-1.0.so.0 has no gst_no_such_call");
}

/// The threads of this process whose name starts so.
int ThreadsNamed(std::string_view start)
{
    int found = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        found += name.starts_with(start);
    }
    return found;
}

int OpenDescriptors()
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

/// The sockets of this process that are open to the network around it: TCP ones that listen anywhere, and UDP ones on
/// the SSDP port, which are those joined to its multicast group. Each as "tcp 0100007F:8C3B".
std::vector<std::string> SocketsOpenToTheNetwork()
{
    std::set<std::string> ours;
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        auto target = std::filesystem::read_symlink(descriptor.path(), error).string();
        if (target.starts_with("socket:["))
            ours.insert(target.substr(8, target.size() - 9));
    }
    std::vector<std::string> open;
    for (std::string table : {"tcp", "tcp6", "udp", "udp6"}) {
        std::ifstream lines("/proc/self/net/" + table);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, user, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> user >> timeout >> inode;
            const bool listens = table.starts_with("tcp") && state == "0A";
            const bool ssdp = table.starts_with("udp") && local.ends_with(":076C");
            if ((listens || ssdp) && ours.contains(inode))
                open.push_back(table + " " + local);
        }
    }
    return open;
}

/// A whole call: a channel each way, sound each way and pictures from the callee, then both ends closed. What the
/// stack took for it must be given back even while our own handles of its channels and tracks remain.
void WholeCall(std::vector<std::string>* openDuringTheCall = nullptr)
{
    Call call;
    auto channel = call.Caller->CreateDataChannel("session", true);
    auto microphone = call.Caller->AddAudioTrack();
    call.Caller->AddVideoReceiver({"video/VP8"});
    std::shared_ptr<DataChannel> farChannel;
    std::vector<std::shared_ptr<RemoteTrack>> tracks;
    call.Wiring += call.Callee->ChannelAdded.Subscribe([&](std::shared_ptr<DataChannel> added) { farChannel = added; });
    call.Wiring +=
        call.Caller->TrackAdded.Subscribe([&](std::shared_ptr<RemoteTrack> track) { tracks.push_back(track); });
    call.Wiring +=
        call.Callee->TrackAdded.Subscribe([&](std::shared_ptr<RemoteTrack> track) { tracks.push_back(track); });
    call.Join();
    auto offer = call.Loop.Await(call.Caller->CreateOffer());
    auto voice = call.Callee->AddAudioTrack(MediaLineOf(offer, "audio"));
    auto face = call.Callee->AddVideoTrack(MediaLineOf(offer, "video"));
    call.Answer();
    std::vector<float> hum(960, 0.1f);
    std::optional<Image> seen;
    Subscriptions shown;
    for (int block = 0; block < 400 && !(channel->IsOpen() && farChannel && seen && tracks.size() == 3); ++block) {
        microphone->Push(hum, 48000);
        voice->Push(hum, 48000);
        face->Push(Image(64, 48, {200, 40, 40, 255}));
        for (auto& track : tracks)
            if (track->Kind == "video" && shown.IsEmpty())
                shown += track->Picture.Subscribe([&](const Image& image) { seen = image; });
        call.Loop.RunUntil([] { return true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        call.Loop.NextFrame();
    }
    ASSERT_TRUE(seen);
    ASSERT_EQ(tracks.size(), 3u);
    std::vector<std::string> heard;
    call.Wiring += farChannel->Received.Subscribe([&](std::string text) { heard.push_back(text); });
    for (int i = 0; i < 20; ++i)
        channel->Send("hello " + std::to_string(i));
    for (int block = 0; block < 300 && heard.size() < 20; ++block) {
        call.Loop.RunUntil([] { return true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        call.Loop.NextFrame();
    }
    EXPECT_EQ(heard.size(), 20u);
    call.Loop.Await(call.Caller->InboundStats());
    if (openDuringTheCall)
        *openDuringTheCall = SocketsOpenToTheNetwork();
    call.Caller->Close();
    call.Callee->Close();
    PeerConnection::WaitForTeardowns();
    // The stack's last references may go a little after the teardown, on a thread of its own (a DTLS timer, say), and
    // its threads with them.
    for (int wait = 0; wait < 1000 && ThreadsNamed("webrtcbin") > 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ThreadsNamed("webrtcbin"), 0);
}

// The first call loads what the stack keeps for good: its plug-ins and the certificate of its DTLS.
TEST(PeerConnectionTests, ACallGivesBackItsThreadsAndDescriptors)
{
    WholeCall();
    const int descriptors = OpenDescriptors();
    for (int call = 0; call < 3; ++call) {
        WholeCall();
        EXPECT_EQ(OpenDescriptors(), descriptors) << "after call " << call;
    }
}

TEST(PeerConnectionTests, ACallNeitherListensNorJoinsTheLocalNetworksDiscovery)
{
    std::vector<std::string> open;
    WholeCall(&open);
    EXPECT_THAT(open, testing::IsEmpty());
}

TEST(PeerConnectionTests, AMessageTooLargeForTheFarEndIsNamedWithItsSize)
{
    Call call;
    auto channel = call.Caller->CreateDataChannel("session", true);
    call.Join();
    call.Answer();
    call.Loop.RunUntil([&] { return channel->IsOpen(); });
    const Testing::LogCapture log;
    channel->Send(std::string(10 << 20, 'x'));
    channel->Send("{}");
    EXPECT_THAT(log.Warnings(), testing::ElementsAre(testing::HasSubstr(
                                    "a message of 10485760 bytes on the data channel 'session' was not sent: ")));
}

} // namespace
} // namespace ViviruZI::Engine
