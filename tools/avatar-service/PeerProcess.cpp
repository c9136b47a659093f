/*
 * Runs a child program and exchanges lines of JSON with it over its standard input and output. The
 * constructor makes two pipes, forks and starts the reader thread; `Send` writes on the caller's
 * thread, while `Read` collects output and posts each line to the main loop, which finds the
 * listener by the message's "id". The posted work holds the listeners weakly, so it does nothing
 * once the object is gone. Closing the input is the signal to end, and `Stop` then waits for the
 * reader, which in turn waits for the process.
 */
#include "PeerProcess.h"

#include "Core/Log.h"
#include "LogCategories.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ViviruZI::AvatarService {

PeerProcess::PeerProcess(const std::vector<std::string>& command, std::string name) : _name(std::move(name))
{
    // Pointers into the strings of `command`, which outlive the `execvp` below; the list must end
    // with a null pointer.
    std::vector<char*> arguments;
    for (const auto& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    int toChild[2];
    int fromChild[2];
    // With O_CLOEXEC, programs started later do not inherit these ends. An inherited copy of the
    // writing end would keep the child's input open after `Stop` closes ours. The copies that
    // `dup2` makes lack the flag, so the child keeps its two streams.
    if (pipe2(toChild, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the " + _name);
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        throw std::runtime_error("no pipe for the " + _name);
    }
    _process = fork();
    if (_process == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    // Closed before the check for a failed fork, so that both outcomes share it. If the output's
    // writing end stayed open here, the reader would never see the end.
    close(toChild[0]);
    close(fromChild[1]);
    if (_process < 0) {
        close(toChild[1]);
        close(fromChild[0]);
        throw std::runtime_error("the " + _name + " would not start");
    }
    _input = toChild[1];
    _reader =
        std::thread([this, output = fromChild[0], poster = MainLoop::Current().GetPoster()] { Read(output, poster); });
}

std::vector<std::string> PeerProcess::InNamespace(const std::string& space, std::vector<std::string> command)
{
    // For a space "a", the command {"peer", "x"} becomes {"ip", "netns", "exec", "a", "peer",
    // "x"}.
    if (space.empty())
        return command;
    command.insert(command.begin(), {"ip", "netns", "exec", space});
    return command;
}

PeerProcess::~PeerProcess()
{
    Stop();
}

void PeerProcess::Stop()
{
    // The -1 makes a second `Stop` harmless and turns later calls of `Send` into nothing.
    if (_input >= 0)
        close(std::exchange(_input, -1));
    // Its reader waits for it once its output ends.
    if (_reader.joinable())
        _reader.join();
}

void PeerProcess::Read(int output, MainLoop::Poster mainThread)
{
    std::weak_ptr<Listeners> listeners = _listeners;
    std::string pending;
    char buffer[16384];
    for (;;) {
        auto count = read(output, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(count));
        // A read can end within a line: after "{1}\n{2" the first line is posted and "{2" waits
        // for the next read.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            auto line = pending.substr(0, end);
            pending.erase(0, end + 1);
            mainThread.Post([listeners, line] {
                auto message = JsonValue::TryParse(line);
                auto held = listeners.lock();
                if (!held || !message || !message->IsObject())
                    return;
                auto found = held->ById.find((*message)["id"].ToText());
                if (found != held->ById.end())
                    found->second(*message);
            });
        }
    }
    close(output);
    int status = 0;
    waitpid(_process, &status, 0);
    mainThread.Post([listeners, gone = JsonValue(JsonObject{{"ev", "error"}, {"message", "the " + _name + " ended"}})] {
        auto held = listeners.lock();
        if (!held)
            return;
        // A listener may forget itself on hearing it.
        auto byId = held->ById;
        for (const auto& [id, listener] : byId)
            listener(gone);
    });
}

void PeerProcess::Listen(const std::string& id, std::function<void(const JsonValue&)> listener)
{
    _listeners->ById[id] = std::move(listener);
}

void PeerProcess::Forget(const std::string& id)
{
    _listeners->ById.erase(id);
}

void PeerProcess::Send(const std::string& id, JsonObject message)
{
    if (_input < 0)
        return;
    message.insert(message.begin(), {"id", id});
    auto line = JsonValue(std::move(message)).Dump() + "\n";
    // A pipe may take only part of the line, so the rest is written from where it stopped.
    for (size_t written = 0; written < line.size();) {
        auto count = write(_input, line.data() + written, line.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            Log::Warning(Logs::AvatarService, "the {} is gone", _name);
            return;
        }
        written += static_cast<size_t>(count);
    }
}

} // namespace ViviruZI::AvatarService
