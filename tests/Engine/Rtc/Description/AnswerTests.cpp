#include "Core/Support/TestLoop.h"
#include "Core/Text/Strings.h"
#include "Engine/Rtc/PeerConnection.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <thread>

namespace ViviruZI::Engine {
namespace {

using Testing::TestLoop;

/// The lines of a description, each section's edited by `edit(kind, line)`, which returns the line to keep (or
/// empty to drop it); the session's lines come with the kind "".
std::string EditLines(const std::string& sdp, const std::function<std::string(std::string_view, std::string)>& edit)
{
    std::string kind;
    std::string edited;
    for (auto line : Split(sdp, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (line.starts_with("m="))
            kind = line.substr(2, line.find(' ') - 2);
        if (auto kept = edit(kind, line); !kept.empty())
            edited += kept + "\r\n";
    }
    return edited;
}

std::string MidOf(const std::string& sdp, std::string_view kind)
{
    std::string mid;
    EditLines(sdp, [&](std::string_view section, std::string line) {
        if (section == kind && line.starts_with("a=mid:"))
            mid = line.substr(6);
        return line;
    });
    return mid;
}

/// As a far end rejects a section (RFC 8843 §7.3.3): port 0, and out of the bundle.
std::string Reject(const std::string& sdp, std::string_view kind)
{
    const auto mid = MidOf(sdp, kind);
    return EditLines(sdp, [&](std::string_view section, std::string line) {
        if (line.starts_with("a=group:BUNDLE")) {
            auto mids = Split(line, ' ');
            std::erase(mids, mid);
            return Join(mids, " ");
        }
        if (section == kind && line.starts_with("m=")) {
            auto fields = Split(line, ' ');
            fields[1] = "0";
            return Join(fields, " ");
        }
        return line;
    });
}

/// A call between two peers of ours, the callee answering as a far end that the test edits: the caller offers what
/// the player offers (a channel, sound both ways, pictures to receive), the callee sends a tone and pictures.
struct EditedCall {
    TestLoop Loop;
    std::shared_ptr<PeerConnection> Caller = PeerConnection::Create({});
    std::shared_ptr<PeerConnection> Callee = PeerConnection::Create({});
    std::shared_ptr<DataChannel> Channel = Caller->CreateDataChannel("session", true);
    std::shared_ptr<AudioSender> Microphone = Caller->AddAudioTrack();
    std::shared_ptr<AudioSender> Voice;
    std::shared_ptr<VideoSender> Face;
    std::vector<std::shared_ptr<RemoteTrack>> Heard;
    std::vector<std::shared_ptr<RemoteTrack>> CalleeHeard;
    Subscriptions Wiring;

    EditedCall()
    {
        Caller->AddVideoReceiver({"video/VP8"});
        Wiring += Caller->LocalCandidate.Subscribe([this](IceCandidate candidate) {
            try {
                Callee->AddRemoteCandidate(candidate);
            } catch (const RtcError&) {
            }
        });
        Wiring += Callee->LocalCandidate.Subscribe([this](IceCandidate candidate) {
            try {
                Caller->AddRemoteCandidate(candidate);
            } catch (const RtcError&) {
            }
        });
        Wiring += Caller->TrackAdded.Subscribe([this](std::shared_ptr<RemoteTrack> track) { Heard.push_back(track); });
        Wiring +=
            Callee->TrackAdded.Subscribe([this](std::shared_ptr<RemoteTrack> track) { CalleeHeard.push_back(track); });
    }

    /// The callee's answer, as the caller gets it after `edit`; the callee gets the offer after `editOffer`.
    std::string Connect(const std::function<std::string(std::string)>& edit,
                        const std::function<std::string(std::string)>& editOffer = std::identity())
    {
        auto offer = Loop.Await(Caller->CreateOffer());
        Loop.Await(Caller->SetLocalDescription(SdpType::Offer, offer));
        Loop.Await(Callee->SetRemoteDescription(SdpType::Offer, editOffer(offer)));
        Voice = Callee->AddAudioTrack(0);
        Face = Callee->AddVideoTrack(1);
        auto answer = Loop.Await(Callee->CreateAnswer());
        Loop.Await(Callee->SetLocalDescription(SdpType::Answer, answer));
        // As in a call, the microphone has been sending all along.
        for (int block = 0; block < 10; ++block) {
            Microphone->Push(std::vector<float>(960, 0.1f), 48000);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        auto edited = edit(answer);
        Loop.Await(Caller->SetRemoteDescription(SdpType::Answer, edited));
        return edited;
    }

    /// Both ends send a tone each way, and the callee's pictures, at a microphone's pace for that long; or, with
    /// `heard`, until the tone is heard on the track that it gives once that is there, for at most 8 s against a test
    /// that would hang. Gives whether it was heard.
    bool Talk(std::chrono::milliseconds length, const std::function<std::shared_ptr<RemoteTrack>()>& heard = {})
    {
        std::vector<float> tone(960);
        for (int block = 0; block < length.count() / 20; ++block, ++_block) {
            for (size_t i = 0; i < tone.size(); ++i)
                tone[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440 * float(_block * 960 + i) / 48000);
            Microphone->Push(tone, 48000);
            Voice->Push(tone, 48000);
            Face->Push(Image(64, 48, {200, 40, 40, 255}));
            Loop.RunUntil([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Loop.NextFrame();
            if (const auto track = heard ? heard() : nullptr; track && Energy(track) > 0.01)
                return true;
        }
        return false;
    }

    bool TalkUntilHeard(const std::function<std::shared_ptr<RemoteTrack>()>& heard)
    {
        return Talk(std::chrono::seconds(8), heard);
    }

    static double Energy(const std::shared_ptr<RemoteTrack>& track)
    {
        std::vector<float> received(9600);
        track->Audio->Read(received);
        double energy = 0;
        for (float sample : received)
            energy += sample * sample;
        return energy / received.size();
    }

    std::shared_ptr<RemoteTrack> HeardOf(std::string_view kind) const
    {
        for (const auto& track : Heard)
            if (track->Kind == kind)
                return track;
        return nullptr;
    }

    ~EditedCall()
    {
        Caller->Close();
        Callee->Close();
        PeerConnection::WaitForTeardowns();
    }

private:
    /// The tone's blocks sent so far, so that it goes on where it stopped.
    int _block = 0;
};

// The far end takes the sound and rejects the pictures, but its video packets still come on the bundle: the stack
// has no section for them and would fall over the stream they make.
TEST(AnswerTests, PicturesOfARejectedVideoSectionAreDroppedAndTheSoundGoesOn)
{
    EditedCall call;
    auto answer = call.Connect([](std::string answer) { return Reject(answer, "video"); });
    auto terms = call.Caller->TermsOf(answer);
    EXPECT_TRUE(terms.AudioAccepted);
    EXPECT_FALSE(terms.VideoAccepted);
    call.Loop.RunUntil([&] { return call.Caller->State() == PeerState::Connected && call.Channel->IsOpen(); });
    EXPECT_TRUE(call.TalkUntilHeard([&] { return call.HeardOf("audio"); }));
    call.Talk(std::chrono::seconds(2));
    EXPECT_EQ(call.HeardOf("video"), nullptr);
}

/// The answer's lines of one section, with `from` replaced by `to` in each.
std::string Replace(const std::string& sdp, std::string_view kind, std::string_view from, std::string_view to)
{
    return EditLines(sdp, [&](std::string_view section, std::string line) {
        return section == kind ? ReplaceAll(line, from, to) : line;
    });
}

// A far end that answers the sound sendonly declined to hear the trainee: nothing of the microphone goes to it, and
// its own voice still comes.
TEST(AnswerTests, NoSoundGoesToAFarEndThatAnswersItsAudioSendonly)
{
    EditedCall call;
    auto answer = call.Connect([](std::string answer) { return Replace(answer, "audio", "a=sendrecv", "a=sendonly"); });
    EXPECT_FALSE(call.Caller->TermsOf(answer).SendAudio);
    call.Loop.RunUntil([&] { return call.Caller->State() == PeerState::Connected; });
    EXPECT_TRUE(call.TalkUntilHeard([&] { return call.HeardOf("audio"); }));
    call.Talk(std::chrono::seconds(2));
    EXPECT_THAT(call.CalleeHeard, testing::IsEmpty());
}

// The far end's pictures come in the codec that was offered, but its answer names another: the pictures are refused
// rather than taken for what they are not, and the sound goes on.
TEST(AnswerTests, PicturesInACodecThatTheAnswerNamesButWasNeverOfferedAreRefused)
{
    EditedCall call;
    auto answer = call.Connect([](std::string answer) {
        return EditLines(answer, [](std::string_view section, std::string line) {
            if (section != "video")
                return line;
            if (line.starts_with("m=")) {
                auto fields = Split(line, ' ');
                fields.resize(3);
                return Join(fields, " ") + " 102";
            }
            if (line.starts_with("a=rtpmap:") || line.starts_with("a=fmtp:") || line.starts_with("a=rtcp-fb:"))
                return line.starts_with("a=rtpmap:96 ") ? std::string("a=rtpmap:102 H264/90000") : std::string();
            return line;
        });
    });
    auto terms = call.Caller->TermsOf(answer);
    EXPECT_FALSE(terms.VideoAccepted);
    EXPECT_THAT(terms.Refusals, testing::Contains(testing::HasSubstr("H264")));
    call.Loop.RunUntil([&] { return call.Caller->State() == PeerState::Connected; });
    EXPECT_TRUE(call.TalkUntilHeard([&] { return call.HeardOf("audio"); }));
    call.Talk(std::chrono::seconds(2));
    EXPECT_EQ(call.HeardOf("video"), nullptr);
}

// The answerer may give Opus another number than the offer did (RFC 3264 §6.1). The callee here knows Opus only by
// the answer's number, so it hears the caller only if the caller sends with it.
TEST(AnswerTests, TheSoundIsSentWithThePayloadTypeThatTheAnswerGaveOpus)
{
    EditedCall call;
    const auto renumber = [](std::string sdp) { return Replace(sdp, "audio", "111", "109"); };
    auto answer = call.Connect(std::identity(), renumber);
    ASSERT_THAT(answer, testing::HasSubstr("a=rtpmap:109 OPUS/48000/2")) << answer;
    EXPECT_EQ(call.Caller->TermsOf(answer).OpusPayloadType, 109);
    call.Loop.RunUntil([&] { return call.Caller->State() == PeerState::Connected; });
    EXPECT_TRUE(call.TalkUntilHeard([&] { return call.CalleeHeard.empty() ? nullptr : call.CalleeHeard[0]; }));
    EXPECT_EQ(call.CalleeHeard.size(), 1u);
}

// The far end that renumbers Opus may still send on the offer's number, on which the offer said we receive it
// (RFC 3264 §5.1): the callee here sends on the 111 of its own answer, which reaches the caller as 109.
TEST(AnswerTests, SoundOnTheOffersPayloadTypeIsHeardWhenTheAnswerGaveOpusAnother)
{
    EditedCall call;
    auto answer = call.Connect([](std::string sdp) { return Replace(sdp, "audio", "111", "109"); });
    ASSERT_THAT(answer, testing::HasSubstr("a=rtpmap:109 OPUS/48000/2")) << answer;
    call.Loop.RunUntil([&] { return call.Caller->State() == PeerState::Connected; });
    EXPECT_TRUE(call.TalkUntilHeard([&] { return call.HeardOf("audio"); }));
}

} // namespace
} // namespace ViviruZI::Engine
