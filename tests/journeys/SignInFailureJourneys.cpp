/*
 * Checks which words the player shows when a sign-in cannot succeed, so that a trainee is never
 * told that a code was wrong when the platform did not judge it. Three tests point the player at a
 * loopback server that runs on a thread of the test and either repeats one status or stays silent.
 * Others keep the platform and post a fault to it for one named operation, and the last asks for a
 * host name that resolves nowhere. Each passes only once the exact notice is on the screen.
 */
#include "journeys/Journey.h"

#include "Core/Http/Routes.h"

#include <fmt/format.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace ViviruZI::Testing {
namespace {

/// A server on loopback that answers every request with one status, or, without one, takes the request and never
/// answers.
class FaultyServer {
public:
    // The socket is bound and listening before the thread starts, so Url() holds a real port as
    // soon as the object exists, and a connection that comes before the first accept waits in the
    // backlog. A socket that cannot listen throws before there is a thread to join.
    explicit FaultyServer(std::string status) : _status(std::move(status))
    {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The zeroed address asks for port 0, so the kernel picks a free one. getsockname then
        // overwrites `address` with that port, which is why it has to come after bind.
        if (bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(_listener, 16) != 0 ||
            getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("The faulty server cannot listen");
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~FaultyServer()
    {
        // The flag alone would not end a thread that is blocked in accept. Shutting the listener
        // down makes accept fail, and Serve returns on the negative result. The join has to come
        // before the loop over _clients, because Serve appends to that vector without a lock.
        _stopping = true;
        shutdown(_listener, SHUT_RDWR);
        close(_listener);
        _thread.join();
        for (const int client : _clients)
            close(client);
    }

    std::string Url(std::string_view path = "/graphql") const
    {
        return fmt::format("http://127.0.0.1:{}{}", _port, path);
    }

private:
    void Serve()
    {
        while (!_stopping) {
            const int client = accept(_listener, nullptr, nullptr);
            if (client < 0)
                return;
            char request[4096];
            // What was read is ignored: the answer depends on _status alone, whatever the path or
            // the operation.
            [[maybe_unused]] const auto read = recv(client, request, sizeof request, 0);
            if (_status.empty()) {
                // The connection is kept open on purpose. Closing it would show the player a
                // dropped connection, which is a different failure from a platform that stays
                // silent.
                _clients.push_back(client);
                continue;
            }
            // The length of 5 is that of the body, "error", and has to change with it.
            // "Connection: close" makes the player open a new connection for its next request, as
            // this loop serves one request per accept.
            const auto reply = fmt::format("HTTP/1.1 {}\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
                                           "Connection: close\r\n\r\nerror",
                                           _status);
            // MSG_NOSIGNAL turns a player that has already hung up into a failed send; the SIGPIPE
            // would otherwise end the whole test process.
            [[maybe_unused]] const auto sent = send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    std::string _status;
    int _listener = -1;
    int _port = 0;
    // Written by the destructor on the test's thread while Serve reads it on its own, hence
    // atomic.
    std::atomic<bool> _stopping = false;
    std::vector<int> _clients;
    std::thread _thread;
};

class SignInFailure : public Journey {
protected:
    /// Enters a code against `url`, and waits for what the code screen says.
    void SignInAt(const std::string& url, const std::string& said)
    {
        // The player is made here rather than through Start, so that its server is `url`.
        _player.emplace(_home.Path(), std::vector<std::string>{"--device", "tablet", "--server", url});
        EnterCode("123456");
        // Past the request's own time-out, when the platform says nothing.
        for (int tries = 0; _player->Log().find("FillCodePresenter: Auth failed") == std::string::npos; ++tries) {
            // 600 tries with a sleep of 0.1 s each allow at least 60 s. After that the assertion
            // leaves this helper with the player's log as its message, and the wait for the text
            // below is skipped.
            ASSERT_LT(tries, 600) << _player->Log();
            Do("sleep 0.1");
        }
        Do("wait text=" + said);
    }
};

TEST_F(SignInFailure, APlatformThatIsNotAtTheAddressIsSaidToBeSo)
{
    // A web server at a wrong path.
    const FaultyServer server("404 Not Found");
    SignInAt(server.Url("/wrong/path"), "No platform at this address. Ask your administrator.");
}

TEST_F(SignInFailure, APlatformThatAnswersWithAnErrorIsSaidToHaveDoneSo)
{
    const FaultyServer server("500 Internal Server Error");
    SignInAt(server.Url(), "The platform had a problem. Try again in a few minutes.");
}

TEST_F(SignInFailure, APlatformThatDoesNotAnswerIsSaidToBeSilent)
{
    const FaultyServer server("");
    SignInAt(server.Url(), "The platform did not answer. Check your connection.");
}

/// A proxy, a network's sign-in page or a redirect answers in the platform's place: the code was never looked at.
TEST_F(SignInFailure, AnAnswerThatIsNotThePlatformsIsNotTakenForAWrongCode)
{
    ExpectErrorsAbout("JSON parsing failed");
    ExpectErrorsAbout("JsonError: Invalid JSON");
    ExpectErrorsAbout("Failed to exchange DEVICE token");
    const std::string notThePlatform =
        "This network stopped the sign-in. Sign in to the network or ask your administrator.";
    // Language is stored as the ApplicationLanguage preference: the rows with "1" expect English
    // and the one with "3" German. An empty Fault posts none, so the platform itself answers that
    // case.
    const struct {
        const char* Language;
        const char* Code;
        std::string Fault;
        std::string Notice;
    } cases[] = {
        {"1", "123456",
         R"({"operation": "CreateTokenWithCode", "type": "redirect", "status": 302, "location": "http://portal/"})",
         notThePlatform},
        {"1", "123456", R"({"operation": "CreateTokenWithCode", "type": "status", "status": 403})", notThePlatform},
        {"1", "123456",
         R"({"operation": "CreateTokenWithCode", "type": "body", "body": "<html>Accept the terms of our Wi-Fi</html>"})",
         notThePlatform},
        {"3", "123456", R"({"operation": "CreateTokenWithCode", "type": "status", "status": 403})",
         "Dieses Netzwerk hat die Anmeldung blockiert. Melde dich beim Netzwerk an oder frag deine Administration."},
        // What the platform itself refuses is still a wrong code.
        {"1", "999999", "", "Oh no … it seems your code was incorrect. Please try again."},
        // A device registration whose code was accepted, and whose device grant is sent elsewhere.
        {"1", "700004",
         R"({"operation": "CreateTokenWithDevice", "type": "redirect", "status": 308, "location": "http://portal/"})",
         notThePlatform},
    };
    for (const auto& [language, code, fault, notice] : cases) {
        SCOPED_TRACE(fault);
        Quit();
        StorePreferences({{"ApplicationLanguage", language}});
        // Without this a fault would outlive its case. The code 999999 has no fault of its own and
        // follows a 403: with that one still posted, the network's notice would appear where the
        // wrong-code notice is expected.
        _platform.Delete("faults");
        if (!fault.empty())
            _platform.Post("faults", fault);
        Start();
        Do(fmt::format("click #signin-button\n wait #code-field\n type {}\n click #signin-button\n wait text={}", code,
                       notice));
    }
}

TEST_F(SignInFailure, AnEmailThatDoesNotReachThePlatformIsNotTakenForABadAddress)
{
    ExpectErrorsAbout("Failed to request login email");
    _platform.Post("faults", R"({"operation": "StartSessionWithEmail", "type": "status", "status": 403})");
    Start("phone");
    // The address is that of the platform's first user, so it is well formed and known, and only
    // the posted 403 is left to explain a refusal.
    Do(fmt::format(R"(click #signin-button
                      click #nocode-button
                      click #email-input
                      type {}
                      click text=Send link
                      wait text=This network stopped the sign-in. Sign in to the network or ask your administrator.)",
                   Admin("users")[0]["email"].ToText()));
}

TEST_F(SignInFailure, APlatformAddressThatIsNotFoundIsSaidToBeSoInTheTraineesLanguage)
{
    const struct {
        const char* Language;
        const char* Notice;
        const char* Banner;
    } languages[] = {
        {"1",
         "The platform's address was not found, though this device is online. Check the address or ask your "
         "administrator.",
         "The platform's address was not found"},
        {"3",
         "Die Adresse der Plattform wurde nicht gefunden, obwohl dieses Gerät online ist. Prüf die Adresse oder frag "
         "deine Administration.",
         "Die Adresse der Plattform wurde nicht gefunden"},
    };
    for (const auto& [language, notice, banner] : languages) {
        Quit();
        StorePreferences({{"ApplicationLanguage", language}});
        // A reserved name, which resolves nowhere.
        _player.emplace(_home.Path(),
                        std::vector<std::string>{"--device", "tablet", "--server", "https://nowhere.invalid/graphql"});
        // A device with no way out is offline, and says no more than that.
        if (!HasDefaultRoute()) {
            // On a machine without a default route this is all that is checked for the language;
            // the notice and the banner below are passed over.
            Do("wait text=You are offline");
            continue;
        }
        // The language is part of the file's name, as in address-not-found-3.png, so the second
        // pass does not overwrite the first one's picture.
        Do(fmt::format("wait text={}\n wait text={}\n screenshot {}", notice, banner,
                       (_home / fmt::format("address-not-found-{}.png", language)).string()));
    }
}

} // namespace
} // namespace ViviruZI::Testing
