#include "Core/Files/FileDescriptor.h"
#include "journeys/PeerCall.h"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

namespace ViviruZI::Testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* Unanswered = "Names that nobody answers";

/// A name server on an address of loopback of this process's own that takes every query and answers none, as one
/// that a network has lost: the resolver waits for it as long as its settings say.
class SilentNameServer {
public:
    SilentNameServer()
        : Address(fmt::format("127.53.{}.{}", (getpid() >> 8) & 0xff, (getpid() & 0xff) | 1)),
          _socket(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        inet_pton(AF_INET, Address.c_str(), &address.sin_addr);
        Listening = bind(_socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    const std::string Address;
    bool Listening = false;

private:
    FileDescriptor _socket;
};

/// How long the resolver waits for the silent name server: 30 s a try, five tries, for each name and family.
constexpr const char* PatientResolver = "options timeout:30 attempts:5\n";
/// Far less than the resolver's patience, and far more than a player needs to quit.
constexpr auto QuitPatience = 60s;

void ServerNameContent(const TempDirectory& content)
{
    WriteRoleplay(content, Unanswered, "71", R"({"waitForTraineeSeconds": 600, "hangUp": false, "iceServers": [
        {"urls": ["stun:stun.unanswered.test", "stun:127.0.0.1:9"]},
        {"urls": ["turn:relay.unanswered.test", "turn:relay.unanswered.test?transport=tcp"],
         "username": "trainee", "credential": "secret"}]})");
}

class ServerNames : public PeerCall {
protected:
    ServerNames() : PeerCall(ServerNameContent) {}
};

TEST_F(ServerNames, ANameThatIsNeverAnsweredHoldsUpNeitherTheOfferNorTheExit)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a resolver of the journey's own takes a mount namespace, which only root may make";
    const SilentNameServer names;
    ASSERT_TRUE(names.Listening) << names.Address;
    _home.Write("resolv.conf", fmt::format("nameserver {}\n{}", names.Address, PatientResolver));
    StartCoveringFile("/etc/resolv.conf", (_home / "resolv.conf").string());
    SignIn();
    OpenIntroduction(Unanswered);
    Do(R"(click #roleplay-start
          wait-log [Anam] offer queued
          wait-log [Anam] data channel open)");
    const auto log = _player->Log();
    const auto offered = log.find("[Anam] offer queued");
    for (const auto* line :
         {"the STUN server stun.unanswered.test:3478 is not used: its name was not found within 1000 ms",
          "no STUN server answered within 1000 ms: stun.unanswered.test:3478, 127.0.0.1:9",
          "the TURN relay turn:relay.unanswered.test is not used: its name was not found within 1000 ms"}) {
        const auto at = log.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        EXPECT_LT(at, offered) << line;
    }

    // The tunnel to the relay over TCP is still looking its name up: the player ends without waiting for it.
    auto player = _player->Id();
    auto quitting = std::async(std::launch::async, [this] { return _player->Quit(); });
    if (quitting.wait_for(QuitPatience) != std::future_status::ready) {
        kill(player, SIGKILL);
        ADD_FAILURE() << "the player was still ending after " << QuitPatience.count() << " s";
    }
    EXPECT_EQ(quitting.get(), 0) << _player->Log();
}

} // namespace
} // namespace ViviruZI::Testing
