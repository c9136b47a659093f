#include "AiConversation/Call/AnamConnection.h"

#include <gmock/gmock.h>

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

} // namespace
} // namespace ViviruZI::AiConversation
