/*
 * Checks how an engine session becomes two addresses and a heartbeat interval, and how replies
 * from the service are read as sessions, failure texts or refusals. Engine() builds a session by
 * hand, so the address and heartbeat tests need no JSON, while ReadEngineSession() is tested on
 * raw bodies. The tests work on text and values alone and share no state.
 */
#include "AiConversation/Call/AnamEndpoint.h"

#include "AiConversation/AnamError.h"
#include "AiConversation/AnamSession.h"

#include <gtest/gtest.h>

namespace ViviruZI::AiConversation {
namespace {

using namespace AnamEndpoint;

// The signalling path is fixed at "/ws" and the client configuration is left absent, so a test
// that needs one assigns it afterwards.
EngineSession Engine(std::string host, std::string protocol, std::string id = "abc")
{
    return {id, "eu", std::move(host), std::move(protocol), "/ws", std::nullopt};
}

TEST(AnamEndpointTests, AddressesFollowTheProtocolAndNeverFallToPlainOverAnHttpsApi)
{
    struct Case {
        const char* Host;
        const char* Protocol;
        const char* ApiBase;
        const char* Signalling;
        const char* Talk;
    };
    // Plain ws and http are expected only where the protocol is exactly "http" in lower case and
    // either the API itself is plain or the host is the local machine; "HTTP" and an empty
    // protocol count as secure. A path in the host stays in the talk address but is cut from the
    // socket's, and a host that begins with a slash is kept whole in both.
    const Case cases[] = {
        {"engine.test", "http", "http://api.test/v1", "ws://engine.test/ws?session_id=abc",
         "http://engine.test/talk?session_id=abc"},
        {"engine.test", "HTTP", "http://api.test/v1", "wss://engine.test/ws?session_id=abc",
         "https://engine.test/talk?session_id=abc"},
        {"engine.test", "", "http://api.test/v1", "wss://engine.test/ws?session_id=abc",
         "https://engine.test/talk?session_id=abc"},
        // An engine far away may not ask a secure API's client to speak in the clear.
        {"engine.test", "http", "https://api.test/v1", "wss://engine.test/ws?session_id=abc",
         "https://engine.test/talk?session_id=abc"},
        {"127.0.0.1:4000", "http", "https://api.test/v1", "ws://127.0.0.1:4000/ws?session_id=abc",
         "http://127.0.0.1:4000/talk?session_id=abc"},
        {"engine.test/eu/7", "https", "https://api.test/v1", "wss://engine.test/ws?session_id=abc",
         "https://engine.test/eu/7/talk?session_id=abc"},
        {"/relative", "https", "https://api.test/v1", "wss:///relative/ws?session_id=abc",
         "https:///relative/talk?session_id=abc"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Host + std::string(" ") + each.Protocol + " " + each.ApiBase);
        EXPECT_EQ(SignallingUrl(Engine(each.Host, each.Protocol), each.ApiBase), each.Signalling);
        EXPECT_EQ(TalkUrl(Engine(each.Host, each.Protocol), each.ApiBase), each.Talk);
    }
}

TEST(AnamEndpointTests, TheTalkAddressEscapesTheIdAndTheSocketOnlyItsBlanks)
{
    // The blank and the line feed are escaped in both addresses, while the slash and the ampersand
    // change only in the talk address: "b/c&d" becomes "b%2Fc%26d" there.
    auto engine = Engine("engine.test", "https", "a b/c&d\n");
    EXPECT_EQ(SignallingUrl(engine, "https://api.test/v1"), "wss://engine.test/ws?session_id=a%20b/c&d%0A");
    EXPECT_EQ(TalkUrl(engine, "https://api.test/v1"), "https://engine.test/talk?session_id=a%20b%2Fc%26d%0A");
}

TEST(AnamEndpointTests, TheHeartbeatIsFiveSecondsUnlessTheServiceNamesOne)
{
    auto engine = Engine("engine.test", "https");
    EXPECT_EQ(engine.HeartbeatSeconds(), 5);
    // The comma operator assigns the configuration before the heartbeat is read, so zero and a
    // negative number are each seen to fall back to 5.
    for (int given : {0, -2})
        EXPECT_EQ((engine.ClientConfig = ClientConfig{std::nullopt, given}, engine.HeartbeatSeconds()), 5);
    engine.ClientConfig = ClientConfig{std::nullopt, 3};
    EXPECT_EQ(engine.HeartbeatSeconds(), 3);
}

TEST(AnamEndpointTests, AFailureIsDescribedByItsBodyOnlyWhenTheBodyIsShort)
{
    // The body is trimmed before it is judged. 499 characters are still quoted, 500 are not, and a
    // body of blanks counts as empty, which leaves the status and its reason.
    EXPECT_EQ(Describe(429, "  concurrent_limit  ", "Too Many Requests"), "concurrent_limit");
    EXPECT_EQ(Describe(500, std::string(499, 'x'), "Internal"), std::string(499, 'x'));
    EXPECT_EQ(Describe(500, std::string(500, 'x'), "Internal"), "500 Internal");
    EXPECT_EQ(Describe(502, "   ", "Bad Gateway"), "502 Bad Gateway");
}

TEST(AnamEndpointTests, AnEngineSessionMustNameItsSessionHostAndSignallingPath)
{
    auto whole = ReadEngineSession(
        R"({"sessionId": "s1", "engineHost": "e.test", "signallingEndpoint": "/ws",
            "clientConfig": {"iceServers": [{"urls": ["stun:s.test"], "credentialType": "password"}]}})");
    EXPECT_EQ(whole.SessionId, "s1");
    ASSERT_TRUE(whole.ClientConfig && whole.ClientConfig->IceServers);
    EXPECT_EQ(whole.ClientConfig->IceServers->at(0).Urls.at(0), "stun:s.test");

    // A missing field and a JSON null must end in the same message, so a caller sees one kind of
    // incomplete session.
    for (const char* body : {R"({"sessionId": "s1", "signallingEndpoint": "/ws"})", "null"}) {
        SCOPED_TRACE(body);
        try {
            ReadEngineSession(body);
            ADD_FAILURE() << "read";
        } catch (const AnamError& error) {
            EXPECT_STREQ(error.what(), "the engine session came back incomplete");
        }
    }
    // The path follows the host directly, so this one would give "e.test@evil", which URL syntax
    // reads as the user e.test at the host evil.
    EXPECT_THROW(ReadEngineSession(R"({"sessionId": "s1", "engineHost": "e.test", "signallingEndpoint": "@evil"})"),
                 AnamError);
    EXPECT_THROW(ReadEngineSession("{not json"), AnamError);
}

TEST(AnamEndpointTests, OnlyTheServicesOwnWordsForTheLimitAreARefusal)
{
    // Case does not matter but wording does: the third text has the same words in another order
    // and is no refusal.
    EXPECT_TRUE(AnamSession::IsConcurrencyRefusal(R"({"error": "concurrent_limit"})"));
    EXPECT_TRUE(AnamSession::IsConcurrencyRefusal("CONCURRENT SESSION LIMIT reached"));
    EXPECT_FALSE(AnamSession::IsConcurrencyRefusal("the limit of concurrent sessions is reached"));
    EXPECT_FALSE(AnamSession::IsConcurrencyRefusal(""));
}

} // namespace
} // namespace ViviruZI::AiConversation
