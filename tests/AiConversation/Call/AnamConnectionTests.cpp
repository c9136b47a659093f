#include "AiConversation/Call/AnamConnection.h"
#include "AiConversation/Call/AnamSignalling.h"
#include "Core/Json/JsonValue.h"
#include "Core/Support/TestLoop.h"
#include "Core/Text/Strings.h"

#include <gmock/gmock.h>

#include <deque>

namespace ViviruZI::AiConversation {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A connection that is handed the socket's messages by hand, with no call behind it.
struct Socket : testing::Test {
    Socket()
    {
        Watching += Connection->Notice.Subscribe([this](const SignallingNotice& notice) {
            Notices.push_back(notice.Action + " " + notice.Payload.Dump() + " " + notice.Envelope);
        });
        Watching += Connection->Failed.Subscribe([this](const std::string& reason) { Failures.push_back(reason); });
    }

    std::shared_ptr<AnamConnection> Connection = std::make_shared<AnamConnection>();
    std::vector<std::string> Notices;
    std::vector<std::string> Failures;
    Subscriptions Watching;
};

TEST_F(Socket, TheNegotiationKeepsItsOwnMessagesAndHandsOnTheRestWithTheirActionInLowerCase)
{
    Connection->Handle(R"({"actionType": "HeartBeat", "payload": ""})");
    Connection->Handle(
        R"({"actionType": "icecandidate", "payload": {"candidate": "candidate:1 1 udp 1 1.2.3.4 5 typ host"}})");
    Connection->Handle(R"({"actionType": "answer", "payload": {"connectionDescription": {"sdp": "v=0"}}})");
    Connection->Handle("not json");
    Connection->Handle(R"(["an", "array"])");
    EXPECT_THAT(Notices, IsEmpty());

    const std::string ready = R"({"actionType": "sessionReady", "payload": {"at": 1}})";
    Connection->Handle(ready);
    EXPECT_THAT(Notices, ElementsAre(R"(sessionready {"at":1} )" + ready));
    EXPECT_THAT(Failures, IsEmpty());
}

TEST_F(Socket, AnAnswerWithoutSdpFailsTheCallWhereverTheSdpWasLookedFor)
{
    Connection->Handle(R"({"actionType": "answer", "payload": {"connectionDescription": {"type": "answer"}}})");
    Connection->Handle(R"({"actionType": "answer", "payload": {"sdp": ""}})");
    EXPECT_THAT(Failures, ElementsAre("the answer carried no sdp", "the answer carried no sdp"));
    EXPECT_FALSE(Connection->IsConnected());
    EXPECT_EQ(Connection->SinceEngine(), "?");
}

/// The two ends of a signalling socket as a test holds it: open from the start, with what the player sent and what
/// the far end said that the player has not read yet.
struct Wire {
    bool Open = true;
    std::vector<std::string> Sent;
    std::deque<std::string> Waiting;
};

class HeldSocket : public AnamSignalling {
public:
    explicit HeldSocket(std::shared_ptr<Wire> wire) : _wire(std::move(wire)) {}

    void Connect(const std::string&) override {}
    bool IsOpen() const override { return _wire->Open; }
    bool HasOpened() const override { return _wire->Open; }
    void Send(std::string json) override { _wire->Sent.push_back(std::move(json)); }
    std::optional<std::string> TryReceive() override
    {
        if (_wire->Waiting.empty())
            return std::nullopt;
        auto message = std::move(_wire->Waiting.front());
        _wire->Waiting.pop_front();
        return message;
    }
    std::optional<std::string> Fault() const override { return std::nullopt; }
    void Dispose() override {}

private:
    std::shared_ptr<Wire> _wire;
};

/// A call on the manual clock whose socket the test holds, against a far end of our own stack that answers when the
/// test says. The two ends trade no candidates, so the media never come up.
struct Limits : testing::Test {
    Limits() { Watch(); }

    /// A failure ends the call, as the session ends it.
    void Watch()
    {
        Watching += Connection->Failed.Subscribe([this](const std::string& reason) {
            Failures.push_back(reason);
            Connection->Close();
        });
    }

    ~Limits() override
    {
        Connection->Close();
        FarEnd->Close();
    }

    /// Up to the offer's going out, and then the socket's opening, where the wait for the answer begins.
    void Offer(bool socketOpens = true)
    {
        AnamEndpoint::EngineSession engine;
        engine.SessionId = "s-1";
        engine.EngineHost = "127.0.0.1:9";
        engine.EngineProtocol = "http";
        engine.SignallingEndpoint = "/ws";
        ASSERT_TRUE(Loop.Await(Connection->Connect(engine, "http://127.0.0.1:9/v1", {})));
        ASSERT_TRUE(Loop.Await(Connection->Negotiate()));
        if (socketOpens)
            Loop.Await(Connection->AwaitSocket({}));
    }

    /// The far end's answer to the offer on the wire, as the socket brings it.
    std::string Answer()
    {
        std::string offer;
        for (const auto& sent : Wire->Sent)
            if (auto message = JsonValue::Parse(sent); message["actionType"].ToText() == "offer")
                offer = message["payload"]["connectionDescription"]["sdp"].ToText();
        int audioLine = 0;
        for (const auto& line : Split(offer, '\n')) {
            if (line.starts_with("m=audio"))
                break;
            audioLine += line.starts_with("m=");
        }
        Loop.Await(FarEnd->SetRemoteDescription(Engine::SdpType::Offer, offer));
        FarEndVoice = FarEnd->AddAudioTrack(audioLine);
        const auto answer = Loop.Await(FarEnd->CreateAnswer());
        Loop.Await(FarEnd->SetLocalDescription(Engine::SdpType::Answer, answer));
        return JsonValue(JsonObject{{"actionType", "answer"},
                                    {"sessionId", "s-1"},
                                    {"payload", JsonObject{{"connectionDescription",
                                                            JsonObject{{"sdp", answer}, {"type", "answer"}}}}}})
            .Dump();
    }

    /// Frames of 20 ms for that long, each pumping the call.
    void Run(Duration duration)
    {
        for (const auto end = Clock::Now() + duration; Clock::Now() < end;) {
            Loop.Time().Advance(20ms);
            Loop.NextFrame();
            Connection->Pump();
        }
    }

    Testing::TestLoop Loop;
    std::shared_ptr<Wire> Wire = std::make_shared<struct Wire>();
    std::shared_ptr<AnamConnection> Connection =
        std::make_shared<AnamConnection>([wire = Wire] { return std::make_unique<HeldSocket>(wire); });
    std::shared_ptr<Engine::PeerConnection> FarEnd = Engine::PeerConnection::Create({});
    std::shared_ptr<Engine::AudioSender> FarEndVoice;
    std::vector<std::string> Failures;
    Subscriptions Watching;
};

constexpr auto Limit = AnamConnection::ConnectLimit;

// The player was held past the answer's limit, and the answer came meanwhile: it is taken, and the media's own limit
// counts from the moment it was applied.
TEST_F(Limits, AnAnswerThatWaitsOnTheSocketWhenItsLimitIsPastIsTaken)
{
    Offer();
    Wire->Waiting.push_back(Answer());
    Loop.Time().Advance(Limit + 2s);
    Connection->Pump();
    Loop.RunUntil([&] { return Connection->IsConnected() || !Failures.empty(); });
    EXPECT_THAT(Failures, IsEmpty());

    Run(Limit - 100ms);
    EXPECT_THAT(Failures, IsEmpty());
    Run(200ms);
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_THAT(Failures[0], testing::StartsWith("the connection never came up: it stayed "));
    EXPECT_THAT(Failures[0], testing::EndsWith(" for 20 s"));
}

TEST_F(Limits, EachWaitIsMeasuredFromItsOwnStartAndJudgedOnlyOnceWhatCameIsTakenIn)
{
    // The socket's limit begins once the offer is queued, however long the call took to get there.
    Wire->Open = false;
    Loop.Time().Advance(Limit);
    Offer(false);
    auto socket = Connection->AwaitSocket({});
    Run(AnamConnection::SocketOpenLimit - 100ms);
    EXPECT_THAT(Failures, IsEmpty());
    Wire->Open = true;
    Run(20ms);
    Loop.Await(std::move(socket));

    // The answer's limit begins once the socket is open.
    Run(Limit - 100ms);
    EXPECT_THAT(Failures, IsEmpty());

    // A device that slept with the whole program: the far end's answer is still with the socket's thread when the
    // limit is found past, and reaches the queue a frame later.
    Loop.Time().Advance(10s);
    Connection->Pump();
    EXPECT_THAT(Failures, IsEmpty());
    Wire->Waiting.push_back(Answer());
    Run(20ms);
    Loop.RunUntil([&] { return Connection->IsConnected() || !Failures.empty(); });
    EXPECT_THAT(Failures, IsEmpty());
}

TEST_F(Limits, AnAnswerThatNeverComesEndsTheCallAtItsLimitAndAfterALookOnceTheCallWasHeld)
{
    Offer();
    Run(Limit - 100ms);
    EXPECT_THAT(Failures, IsEmpty());
    Run(200ms);
    EXPECT_THAT(Failures, ElementsAre("the avatar service never answered the offer (20 s)"));

    Failures.clear();
    Connection = std::make_shared<AnamConnection>([wire = Wire] { return std::make_unique<HeldSocket>(wire); });
    Watch();
    Offer();
    Run(20ms);
    Loop.Time().Advance(Limit + 5s);
    Connection->Pump();
    EXPECT_THAT(Failures, IsEmpty());
    Run(AnamConnection::StallGrace);
    EXPECT_THAT(Failures, ElementsAre("the avatar service never answered the offer (20 s)"));
}

} // namespace
} // namespace ViviruZI::AiConversation
