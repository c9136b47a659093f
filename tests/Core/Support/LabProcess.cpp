/*
 * Runs programs as child processes, inside a network namespace if one is named, and talks to them
 * through pipes. Both a lasting object and the one-shot `Run` build the command line with
 * `InSpace`, fork in `Spawn` and collect the child through `Ended` or `Reap`. An object holds the
 * write end of its child's input and the read end of its output, and `_pending` carries bytes
 * beyond one line over to the next `ReadLine`. Time limits are deadlines on the steady clock.
 */
#include "Core/Support/LabProcess.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

// Prefixes the command: `ls -l` in the space `a` becomes `ip netns exec a ls -l`; with an empty
// space it stays as it is.
std::vector<std::string> InSpace(const std::string& space, const std::vector<std::string>& command)
{
    if (space.empty())
        return command;
    std::vector<std::string> whole{"ip", "netns", "exec", space};
    whole.insert(whole.end(), command.begin(), command.end());
    return whole;
}

/// Forks a child that runs `command` with these as its standard streams (-1: /dev/null), ending when we do.
int Spawn(const std::vector<std::string>& command, int input, int output, int error)
{
    // These point into the strings of `command`, and are made before the fork so that the child
    // has little but system calls left to do before its exec.
    std::vector<char*> arguments;
    for (const auto& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = getpid();
    const int child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after the call above; one that died
        // before it shows as a changed parent id.
        if (getppid() != parent)
            _exit(127);
        // The copies do not inherit close-on-exec, so the program keeps these three streams while
        // the descriptors they came from close.
        dup2(input >= 0 ? input : nothing, STDIN_FILENO);
        dup2(output >= 0 ? output : nothing, STDOUT_FILENO);
        dup2(error >= 0 ? error : nothing, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    close(nothing);
    if (child < 0)
        throw std::runtime_error(fmt::format("cannot start {}", command.front()));
    return child;
}

/// Waits up to `wait` for the child to end: gives its exit status (-1 for a signal), or nothing while it runs.
std::optional<int> Ended(int child, std::chrono::milliseconds wait)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    for (int status = 0;;) {
        const int ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // There is no such child to wait for, for instance because `Running` has already collected
        // it. That counts as ended.
        if (ended < 0)
            return -1;
        if (std::chrono::steady_clock::now() > until)
            return std::nullopt;
        usleep(5'000);
    }
}

/// As `Ended`, killing it when it has not ended by then.
int Reap(int child, std::chrono::milliseconds wait)
{
    // An exit status of 0 still fills the optional, so it is not mistaken for a child that runs
    // on.
    if (const auto status = Ended(child, wait))
        return *status;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

} // namespace

LabProcess::LabProcess(const std::string& space, const std::vector<std::string>& command, const std::string& log)
    : _name(command.front())
{
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    if (pipe2(in.data(), O_CLOEXEC) != 0 || pipe2(out.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for " + _name);
    const int error = log.empty() ? -1 : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    try {
        _id = Spawn(InSpace(space, command), in[0], out[1], error);
    } catch (...) {
        for (int end : {in[0], in[1], out[0], out[1], error})
            close(end);
        throw;
    }
    // Our copies of the child's ends have to go: while we held `out[1]`, `ReadLine` would never
    // see the end of the output.
    for (int end : {in[0], out[1], error})
        close(end);
    _input = in[1];
    _output = out[0];
}

LabProcess::~LabProcess()
{
    close(_input);
    // The end of its input ends a wire; a relay needs telling.
    if (!Ended(_id, std::chrono::milliseconds(200))) {
        kill(_id, SIGTERM);
        Reap(_id, std::chrono::seconds(3));
    }
    // Closed last, since a program that still prints while it ends would get SIGPIPE once nobody
    // can read.
    close(_output);
}

bool LabProcess::Running()
{
    return _id > 0 && waitpid(_id, nullptr, WNOHANG) == 0;
}

void LabProcess::Write(const std::string& line)
{
    const auto whole = line + "\n";
    if (write(_input, whole.data(), whole.size()) != static_cast<ssize_t>(whole.size()))
        throw std::runtime_error(_name + " takes no more input");
}

std::string LabProcess::ReadLine(std::chrono::milliseconds wait)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Leftovers come first: of "a\nb" this gives "a" and keeps "b", which waits for its own
        // line break.
        if (const auto end = _pending.find('\n'); end != std::string::npos) {
            auto line = _pending.substr(0, end);
            _pending.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd ready{_output, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            throw std::runtime_error(_name + " said nothing in time");
        char buffer[4096];
        const auto count = read(_output, buffer, sizeof buffer);
        if (count <= 0)
            throw std::runtime_error(_name + " ended");
        _pending.append(buffer, static_cast<std::size_t>(count));
    }
}

std::string LabProcess::Run(const std::string& space, const std::vector<std::string>& command,
                            std::chrono::milliseconds wait)
{
    std::array<int, 2> out{};
    if (pipe2(out.data(), O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    const auto whole = InSpace(space, command);
    const int child = Spawn(whole, -1, out[1], out[1]);
    close(out[1]);
    // Read to the end first, so that a talkative command never blocks on a full pipe.
    std::string said;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (char buffer[4096];;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        // Running out of time leaves the loop just as the end of the output does. `Reap` then
        // kills a command that runs on for another 100 ms, and its -1 makes this throw.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        const auto count = read(out[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        said.append(buffer, static_cast<std::size_t>(count));
    }
    close(out[0]);
    if (const int status = Reap(child, std::chrono::milliseconds(100)); status != 0)
        throw std::runtime_error(fmt::format("`{}` failed ({}): {}", fmt::join(whole, " "), status, said));
    return said;
}

} // namespace ViviruZI::Testing
