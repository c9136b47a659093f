#include "Core/Support/LocalPlatform.h"

#include "Core/ScopeExit.h"
#include "Core/Support/SourcePath.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace ViviruZI::Testing {
namespace {

template <typename T>
T Checked(T result, const char* action)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), fmt::format("Local platform: {}", action));
    return result;
}

/// Appends what arrives next; false at the end of the stream.
bool ReadMore(int descriptor, std::string& text)
{
    std::array<char, 16384> buffer{};
    const auto count = Checked(TEMP_FAILURE_RETRY(read(descriptor, buffer.data(), buffer.size())), "read");
    text.append(buffer.data(), static_cast<std::size_t>(count));
    return count > 0;
}

/// Takes the port from the first line, "listening http://127.0.0.1:PORT/graphql".
int ReadPort(int output)
{
    std::string text;
    while (text.find('\n') == std::string::npos) {
        if (!ReadMore(output, text))
            throw std::runtime_error("The local platform did not start; has scripts/setup been run?");
    }
    return std::stoi(text.substr(text.rfind(':', text.find('\n')) + 1));
}

/// Sends one request and reads until the server closes the connection.
std::string Exchange(int port, std::string_view request)
{
    const int connection = Checked(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket");
    const ScopeExit closeConnection([connection] { close(connection); });

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Checked(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), "connect");

    while (!request.empty()) {
        const auto sent = TEMP_FAILURE_RETRY(send(connection, request.data(), request.size(), MSG_NOSIGNAL));
        request.remove_prefix(static_cast<std::size_t>(Checked(sent, "send")));
    }
    std::string response;
    while (ReadMore(connection, response)) {
    }
    return response;
}

} // namespace

LocalPlatform::Process::Process(const std::filesystem::path& contentFolder,
                                const std::filesystem::path& voiceModelsFolder)
{
    const std::filesystem::path script = SourcePath("tools/local-platform/server.js");
    std::vector<const char*> arguments{"node", script.c_str(), "--port", "0"};
    if (!contentFolder.empty())
        arguments.insert(arguments.end(), {"--content", contentFolder.c_str()});
    if (!voiceModelsFolder.empty())
        arguments.insert(arguments.end(), {"--voice-models", voiceModelsFolder.c_str()});
    arguments.push_back(nullptr);

    std::array<int, 2> ends{};
    Checked(pipe2(ends.data(), O_CLOEXEC), "pipe");
    const pid_t parent = getpid();
    Id = Checked(fork(), "fork");
    if (Id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() == parent && dup2(ends[1], STDOUT_FILENO) >= 0)
            execvp(arguments.front(), const_cast<char* const*>(arguments.data()));
        _exit(127);
    }
    close(ends[1]);
    Output = ends[0];
}

LocalPlatform::Process::~Process()
{
    kill(Id, SIGKILL);
    TEMP_FAILURE_RETRY(waitpid(Id, nullptr, 0));
    close(Output);
}

LocalPlatform::LocalPlatform(const std::filesystem::path& contentFolder, const std::filesystem::path& voiceModelsFolder)
    : _process(contentFolder, voiceModelsFolder), _port(ReadPort(_process.Output))
{
}

std::string LocalPlatform::ApiUrl() const
{
    return fmt::format("http://127.0.0.1:{}/graphql", _port);
}

std::string LocalPlatform::MediaUrl(std::string_view relativePath) const
{
    return fmt::format("http://127.0.0.1:{}/media/{}", _port, relativePath);
}

std::string LocalPlatform::Get(std::string_view path) const
{
    return Call("GET", path, {});
}

std::string LocalPlatform::Post(std::string_view path, std::string_view json) const
{
    return Call("POST", path, json);
}

std::string LocalPlatform::Delete(std::string_view path) const
{
    return Call("DELETE", path, {});
}

void LocalPlatform::Reset() const
{
    Post("reset");
}

std::string LocalPlatform::Call(std::string_view method, std::string_view path, std::string_view json) const
{
    const std::string response = Exchange(
        _port, fmt::format("{} /admin/{} HTTP/1.0\r\nContent-Length: {}\r\n\r\n{}", method, path, json.size(), json));
    constexpr std::string_view EndOfHeaders = "\r\n\r\n";
    const auto headersEnd = response.find(EndOfHeaders);
    std::string body = headersEnd == std::string::npos ? "" : response.substr(headersEnd + EndOfHeaders.size());
    if (!response.starts_with("HTTP/1.1 200"))
        throw std::runtime_error(fmt::format("{} /admin/{} was refused: {}", method, path, body));
    return body;
}

} // namespace ViviruZI::Testing
