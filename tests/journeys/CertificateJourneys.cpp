/*
 * Runs the player against servers that differ in how they secure the connection: plain HTTP,
 * certificates that it must refuse, and a TLS version too old for it. The first two choose their
 * platform through Journey's constructor, before the test body runs. The last starts openssl as a
 * child process and hands its address to the player. Refusals are checked twice, in the log and in
 * the words on the screen.
 */
#include "journeys/Journey.h"

#include <fmt/format.h>

#include <ostream>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

/// Every other journey speaks HTTPS; this one keeps the plain HTTP of a development server.
class OverPlainHttp : public Journey {
protected:
    OverPlainHttp() : Journey(std::filesystem::path()) {}
};

TEST_F(OverPlainHttp, SignsInDownloadsAndDeliversAResult)
{
    // Stops here if the platform speaks HTTPS, as the steps below would then prove nothing about
    // plain HTTP.
    ASSERT_TRUE(_platform.ApiUrl().starts_with("http://"));
    Start("phone");
    SignIn();
    OpenScenario();
    Download();
    Play();
    EXPECT_EQ(WaitForAttempts()[0]["stars"].ToText(), "3");
}

struct Refusal {
    const char* Folder;
    const char* Reason;
    /// As the welcome screen says it.
    const char* InWords;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.Folder;
}

/// The platform presents a certificate that the player must not accept.
class RefusedCertificate : public Journey, public ::testing::WithParamInterface<Refusal> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already works
    // here.
    RefusedCertificate() : Journey(LocalPlatform::RefusedCertificates(GetParam().Folder)) {}
};

TEST_P(RefusedCertificate, CountsAsNoConnectionSaysWhyAndDoesNotInsist)
{
    Start("phone");
    Do(fmt::format("wait #offline-banner\n wait-log The server's certificate was refused: {}", GetParam().Reason));
    Do(fmt::format(R"(wait text=The platform's certificate was refused
                      wait text=This device does not trust the platform: its certificate was refused because {}. Ask your administrator to check it.
                      click #connection-try-again
                      wait-log [NetworkChecker] Checking again at once
                      wait #connection-try-again)",
                   GetParam().InWords));
    // Counted after the click's own check was logged, so that earlier connections stay out of the
    // difference below.
    const auto before = Admin("requests").AsArray().size();
    constexpr int Seconds = 9;
    Do(fmt::format("sleep {}", Seconds));

    // Nothing got through, and the player came back no more often than its reachability checks do while offline.
    const auto connections = Admin("requests").AsArray();
    for (const auto& connection : connections)
        EXPECT_FALSE(connection["refused"].IsNull()) << connection.Dump();
    // Nine seconds allow 9 / 3 + 1 = 4 new connections: one for every three seconds, and one for a
    // check at the window's edge.
    EXPECT_LE(connections.size() - before, Seconds / 3 + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Of, RefusedCertificate,
    ::testing::Values(Refusal{"other-authority", "no authority that this device trusts has signed it",
                              "no authority that this device trusts has signed it"},
                      Refusal{"expired", "it has expired", "it has expired"},
                      Refusal{"wrong-host", "it was made for another host name", "it was made for another address"}),
    [](const auto& info) {
        // GoogleTest takes no hyphens in test names: "wrong-host" becomes "wronghost".
        std::string name = info.param.Folder;
        std::erase(name, '-');
        return name;
    });

/// An independent TLS server that offers nothing newer than TLS 1.1, which the player does not accept.
class OldTlsServer {
public:
    OldTlsServer()
    {
        const auto folder = LocalPlatform::Certificates();
        const std::string cert = (folder / "localhost.pem").string(), key = (folder / "localhost-key.pem").string();
        // Port 0 lets the system pick a free port, so the address has to be read back from the
        // output.
        const char* arguments[] = {"openssl", "s_server",  "-accept", "127.0.0.1:0", "-cert", cert.c_str(),
                                   "-key",    key.c_str(), "-tls1_1", "-www",        nullptr};
        int ends[2];
        // Both pipe ends close at exec; the copy that dup2 makes as the child's standard output
        // does not.
        if (pipe2(ends, O_CLOEXEC) != 0 || (_id = fork()) < 0)
            throw std::system_error(errno, std::generic_category(), "Starting openssl s_server");
        if (_id == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(ends[1], STDOUT_FILENO);
            execvp(arguments[0], const_cast<char* const*>(arguments));
            // The child is a copy of the test process, so it must leave without running that
            // process's exit handlers.
            _exit(127);
        }
        // While the parent held a write end, the loop below would never see the end of output from
        // a server that failed to start.
        close(ends[1]);
        // It tells its address on a line of its own: "ACCEPT 127.0.0.1:PORT".
        std::string said;
        // Until ACCEPT appears the inner find gives npos, and a search from there finds nothing
        // either, so earlier newlines do not end the loop.
        for (char c; said.find('\n', said.find("ACCEPT")) == std::string::npos && read(ends[0], &c, 1) == 1;)
            said += c;
        close(ends[0]);
        const auto at = said.find("ACCEPT ");
        if (at == std::string::npos)
            throw std::runtime_error("openssl s_server did not start: " + said);
        _address = said.substr(at + 7, said.find('\n', at) - at - 7);
    }
    ~OldTlsServer()
    {
        kill(_id, SIGKILL);
        waitpid(_id, nullptr, 0);
    }

    std::string ApiUrl() const { return "https://" + _address + "/graphql"; }

private:
    pid_t _id = -1;
    std::string _address;
};

TEST_F(Journey, AServerThatRefusesEveryTlsVersionOfThePlayerIsSaidToBeSo)
{
    const OldTlsServer server;
    _player.emplace(_home.Path(), std::vector<std::string>{"--device", "tablet", "--server", server.ApiUrl()});
    Do(R"(wait-log [NetworkChecker] The server's secure connection was refused: OpenSSL
          wait text=The platform refused a secure connection
          wait text=The platform and this device could not agree on a secure connection. Ask your administrator to check the platform's security settings.)");
}

} // namespace
} // namespace ViviruZI::Testing
