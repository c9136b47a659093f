/*
 * Runs `openssl s_server` as a child process between two pipes, and learns from what it prints
 * first the port that the kernel chose and later what clients sent. The constructor returns only
 * when the port is known, so a client can connect at once. The destructor kills and reaps the
 * child before it closes the pipes.
 */
#include "Core/Support/OutdatedTlsServer.h"

#include "Core/Support/LocalPlatform.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace ViviruZI::Testing {
namespace {

// The system's configuration allows nothing below TLS 1.2 unless the security level is lowered.
constexpr const char* LegacyCiphers = "DEFAULT@SECLEVEL=0";

// For calls that report failure as a negative number with errno set. Zero passes through: it is
// poll's timeout and read's end of stream.
int Checked(int result, const char* action)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), fmt::format("TLS test server: {}", action));
    return result;
}

/// Appends what arrives within the wait; false at the end of the stream or when nothing came.
bool ReadMore(int descriptor, std::string& text, std::chrono::milliseconds wait)
{
    pollfd ready{.fd = descriptor, .events = POLLIN, .revents = 0};
    // A closed pipe wakes poll too; the read below then gives 0, which also ends in false.
    if (Checked(TEMP_FAILURE_RETRY(poll(&ready, 1, static_cast<int>(wait.count()))), "poll") == 0)
        return false;
    std::array<char, 4096> buffer{};
    const auto count =
        Checked(static_cast<int>(TEMP_FAILURE_RETRY(read(descriptor, buffer.data(), buffer.size()))), "read");
    text.append(buffer.data(), static_cast<std::size_t>(count));
    return count > 0;
}

} // namespace

OutdatedTlsServer::OutdatedTlsServer(std::string_view version)
{
    const auto certificates = LocalPlatform::Certificates();
    const std::string flag = "-" + std::string(version), certificate = (certificates / "localhost.pem").string(),
                      key = (certificates / "localhost-key.pem").string();
    // Without -www it prints what a client sends, and its standard input stays open so that it keeps serving.
    const std::vector<const char*> arguments{"openssl",     "s_server", flag.c_str(),        "-cipher",
                                             LegacyCiphers, "-cert",    certificate.c_str(), "-key",
                                             key.c_str(),   "-accept",  "127.0.0.1:0",       nullptr};
    // Close-on-exec keeps these four from the program that the child becomes. The copies that dup2
    // makes do not carry the flag, so its standard input and output survive.
    std::array<int, 2> input{}, output{};
    Checked(pipe2(input.data(), O_CLOEXEC), "pipe");
    Checked(pipe2(output.data(), O_CLOEXEC), "pipe");
    const pid_t parent = getpid();
    _id = Checked(fork(), "fork");
    if (_id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before prctl took effect sends no signal; the changed parent id then
        // makes the child exit.
        if (getppid() == parent && dup2(input[0], STDIN_FILENO) >= 0 && dup2(output[1], STDOUT_FILENO) >= 0)
            execvp(arguments.front(), const_cast<char* const*>(arguments.data()));
        _exit(127);
    }
    // Were the child's end of the output still open here, its death would not show as the end of
    // the stream.
    close(input[0]);
    close(output[1]);
    _input = input[1];
    _output = output[0];
    // "ACCEPT 127.0.0.1:PORT" once it listens.
    for (auto at = _printed.npos;
         (at = _printed.find("ACCEPT 127.0.0.1:")) == _printed.npos || _printed.find('\n', at) == _printed.npos;) {
        // Output may arrive in parts, so the loop also wants the newline: without it, port 43121
        // could be read as 431.
        if (!ReadMore(_output, _printed, std::chrono::seconds(10)))
            throw std::runtime_error("openssl s_server did not start: " + _printed);
    }
    // 17 is the length of the text searched for; stoi stops at the newline.
    _port = std::stoi(_printed.substr(_printed.find("ACCEPT 127.0.0.1:") + 17));
    _printed.clear();
}

OutdatedTlsServer::~OutdatedTlsServer()
{
    kill(_id, SIGKILL);
    TEMP_FAILURE_RETRY(waitpid(_id, nullptr, 0));
    close(_input);
    close(_output);
}

std::string OutdatedTlsServer::AgreedVersion() const
{
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    SSL_CTX_set_security_level(context.get(), 0);
    // Zero means the lowest version that the library supports.
    SSL_CTX_set_min_proto_version(context.get(), 0);
    SSL_CTX_set_cipher_list(context.get(), LegacyCiphers);
    const std::unique_ptr<BIO, decltype(&BIO_free_all)> connection(BIO_new_ssl_connect(context.get()), BIO_free_all);
    BIO_set_conn_hostname(connection.get(), fmt::format("127.0.0.1:{}", _port).c_str());
    if (BIO_do_handshake(connection.get()) <= 0)
        return "no handshake";
    SSL* ssl = nullptr;
    // The connection keeps ownership of `ssl`, so it is not freed here.
    BIO_get_ssl(connection.get(), &ssl);
    return SSL_get_version(ssl);
}

std::string OutdatedTlsServer::Received()
{
    // Ends after 200 ms of silence. `_printed` is not cleared, so each call returns everything
    // since the start.
    while (ReadMore(_output, _printed, std::chrono::milliseconds(200))) {
    }
    return _printed;
}

} // namespace ViviruZI::Testing
