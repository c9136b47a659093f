/*
 * Starts the player and the X server as child processes and sees to it that they end with the
 * objects that own them. Script commands and their output share one socket pair, while the
 * player's standard error goes to a log file from which failures and complaints are read. `Do`
 * sends commands and reads up to a marker that it has the player echo. A process id of -1 means
 * that the player has been reaped, which is what lets `Quit`, `Kill` and the destructor follow one
 * another in any order.
 */
#include "journeys/PlayerProcess.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Support/LocalPlatform.h"
#include "Core/Text/Strings.h"

#include <fmt/format.h>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ViviruZI::Testing {

namespace {

/// How long the player may write nothing at all while it carries out commands.
constexpr int PatienceSeconds = 180;

/// Where each of a process's threads stands, as gdb tells it; empty where gdb is missing or cannot attach.
std::string StacksOf(int id)
{
    // The time limit keeps a gdb that hangs from hanging the tests, and `-nx` leaves out the
    // user's gdb start-up files.
    const auto command = fmt::format("timeout 60 gdb -batch -nx -p {} -ex 'thread apply all bt' 2>/dev/null", id);
    FILE* gdb = popen(command.c_str(), "r");
    if (!gdb)
        return {};
    std::string stacks;
    char line[4096];
    while (fgets(line, sizeof line, gdb))
        if (!std::string_view(line).starts_with("[New LWP"))
            stacks += line;
    pclose(gdb);
    return stacks;
}

} // namespace

PlayerProcess::PlayerProcess(const std::filesystem::path& home, std::vector<std::string> arguments,
                             std::vector<std::string> program, std::optional<Windowed> windowed)
    : _logFile(home / "player.log")
{
    // The command line is built from back to front, each insertion going before the last. It ends
    // up as `env`, the fixed variables, DISPLAY, the caller's variables, the program, the player's
    // options and the caller's arguments.
    arguments.insert(arguments.begin(), {"--script", "-", "--data-root", home / "data"});
    if (!windowed)
        arguments.insert(arguments.begin(), "--headless");
    program.front() = ProgramDirectory() / program.front();
    arguments.insert(arguments.begin(), program.begin(), program.end());
    if (windowed) {
        // These land behind the fixed variables, and `env` lets the later assignment win, so a
        // caller's LANGUAGE=de overrides the LANGUAGE=en below.
        arguments.insert(arguments.begin(), windowed->Environment.begin(), windowed->Environment.end());
        arguments.insert(arguments.begin(), "DISPLAY=" + windowed->Display);
    }
    // The scenarios here are small, so a computer short of disk need not turn them away.
    arguments.insert(arguments.begin(), {"env", "LANGUAGE=en", "LC_ALL=C.UTF-8", "NUVARO_LOG_LEVEL=debug",
                                         "NUVARO_FREE_BYTES=" + std::to_string(std::int64_t{1} << 40),
                                         "XDG_CONFIG_HOME=" + (home / "config").string(),
                                         "SSL_CERT_FILE=" + (LocalPlatform::Certificates() / "ca.pem").string()});
    // The pointers lead into `arguments`, which must not change from here on. All of this is
    // allocated before the fork, so the child has only system calls left to make.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int ends[2];
    const int log = open(_logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0 || (_id = fork()) < 0)
        throw std::system_error(errno, std::generic_category(), "Starting the player");
    if (_id == 0) {
        // The kernel kills the player if the thread that started it ends, even when no destructor
        // runs. The setting outlasts exec, and `env` replaces itself with the program, so `_id` is
        // the player's own.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(ends[1], STDIN_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(log);
    // With this copy left open, a player that died would never show as the end of the stream, and
    // `Do` would sit out its whole patience.
    close(ends[1]);
    _socket = ends[0];
    // The limit applies to each read, so any byte from the player starts it again.
    const timeval patience{.tv_sec = PatienceSeconds, .tv_usec = 0};
    setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
}

PlayerProcess::~PlayerProcess()
{
    Kill();
    close(_socket);
}

std::string PlayerProcess::Do(std::string_view script)
{
    constexpr std::string_view Done = "done\n";
    Send(fmt::format("{}\necho done", script));
    std::string output;
    while (!output.ends_with(Done)) {
        char next = 0;
        // Reading one byte at a time stops exactly behind the marker.
        const auto got = TEMP_FAILURE_RETRY(read(_socket, &next, 1));
        if (got == 1) {
            output += next;
            continue;
        }
        // Each command gives up long before the socket's patience runs out: a player that has written nothing for all
        // of it is stuck, and where its threads stand says on what.
        const bool stuck = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        // gdb needs a living process, so the stacks are taken before the kill.
        const auto stacks = stuck ? StacksOf(_id) : std::string();
        Kill();
        const auto log = Log();
        throw std::runtime_error(fmt::format("The player {} in:\n{}\nIts log ends with:\n{}{}",
                                             stuck ? fmt::format("wrote nothing for {} s", PatienceSeconds) : "stopped",
                                             script, log.substr(log.size() - std::min<std::size_t>(log.size(), 6000)),
                                             stacks.empty() ? "" : "\nIts threads stood at:\n" + stacks));
    }
    output.resize(output.size() - Done.size());
    return output;
}

void PlayerProcess::Send(std::string_view script)
{
    const auto lines = fmt::format("{}\n", script);
    // Without MSG_NOSIGNAL, writing to a dead player would end the tests with SIGPIPE. The failure
    // is left for the next read in `Do` to find.
    TEMP_FAILURE_RETRY(send(_socket, lines.data(), lines.size(), MSG_NOSIGNAL));
}

int PlayerProcess::Quit()
{
    if (_id < 0)
        return -1;
    // Closing only the sending side ends the player's input while it can still write.
    shutdown(_socket, SHUT_WR);
    int status = 0;
    TEMP_FAILURE_RETRY(waitpid(_id, &status, 0));
    _id = -1;
    // A death by signal is given as shells give it: SIGKILL, 9, becomes 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void PlayerProcess::Kill()
{
    if (_id > 0)
        kill(_id, SIGKILL);
    // Reaps the killed process, so that no zombie stays behind and `_id` is cleared.
    Quit();
}

std::optional<int> PlayerProcess::Terminate(std::chrono::milliseconds limit)
{
    if (_id < 0)
        return std::nullopt;
    kill(_id, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + limit;
    // The state is looked at once even with a limit of zero. When time runs out `_id` is kept, so
    // the player can still be killed later.
    do {
        int status = 0;
        if (TEMP_FAILURE_RETRY(waitpid(_id, &status, WNOHANG)) == _id) {
            _id = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

std::string PlayerProcess::Log() const
{
    return Files::ReadAll(_logFile);
}

std::vector<std::string> PlayerProcess::Complaints() const
{
    std::vector<std::string> complaints;
    // Sanitizer reports go to the same log without the player's prefix, so they are found by their
    // wording.
    for (const auto& line : Split(Log(), '\n'))
        if (line.starts_with("[ViviruZI][ERROR]") || line.find("runtime error:") != std::string::npos ||
            line.find("Sanitizer") != std::string::npos)
            complaints.emplace_back(line);
    return complaints;
}

VirtualDisplay::VirtualDisplay()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0 || (_id = fork()) < 0)
        throw std::system_error(errno, std::generic_category(), "Starting Xvfb");
    if (_id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Its end of the pipe becomes descriptor 3, and stays open through exec.
        if (ends[1] == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(ends[1], 3);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        // A journey's players share the display one after another. Without -noreset the server starts over each
        // time its last client leaves, and a player that connects while it does waits for its answer for ever.
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
               nullptr);
        _exit(127);
    }
    // With the parent's copy closed, an Xvfb that fails to start ends the stream, and the number
    // stays empty.
    close(ends[1]);
    std::string number;
    // Xvfb writes the display number it chose once it is ready, so this read is also the wait for
    // it.
    for (char next = 0; TEMP_FAILURE_RETRY(read(ends[0], &next, 1)) == 1 && next != '\n';)
        number += next;
    close(ends[0]);
    if (number.empty()) {
        // A constructor that throws gets no destructor, so the child is reaped here.
        TEMP_FAILURE_RETRY(waitpid(_id, nullptr, 0));
        throw std::runtime_error("Xvfb did not start; scripts/setup --tests installs it");
    }
    _name = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    kill(_id, SIGTERM);
    TEMP_FAILURE_RETRY(waitpid(_id, nullptr, 0));
}

} // namespace ViviruZI::Testing
