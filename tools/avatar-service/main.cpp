/*
 * Reads the options, starts the service and turns the main loop until a signal arrives or the
 * parent process is gone. Signal handlers only set `stopping`; the loop notices it on its next
 * turn and leaves in the ordinary way, so that destructors run. The exit code is 0 after a normal
 * stop, 1 when the service throws and 2 for unusable arguments.
 */
#include "AvatarService.h"

#include "Core/Async/MainLoop.h"
#include "Core/Log.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <signal.h>

namespace {

constexpr const char* usage = "usage: nuvaro-avatar-service [--port N] [--platform ORIGIN] [--tls DIR] "
                              "[--recordings DIR] [--max-sessions N] [--far-end stack|browser|aiortc] [--parent PID]";

// Written by signal handlers, hence the type that the C++ standard lets them write.
volatile std::sig_atomic_t stopping = 0;
/// The process that started us: we end with it.
pid_t parent = 0;

std::optional<ViviruZI::AvatarService::Options> ReadOptions(int argc, char** argv)
{
    ViviruZI::AvatarService::Options options;
    options.BrowserPeer = NUVARO_BROWSER_PEER;
    options.AiortcPeer = NUVARO_AIORTC_PEER;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        // Each option takes a value, so a name at the very end is refused.
        if (i + 1 >= argc)
            return std::nullopt;
        std::string value = argv[++i];
        // A "--far-end" with a value outside its three falls through to the last branch, just like
        // an unknown name.
        if (name == "--port")
            options.Port = std::stoi(value);
        else if (name == "--platform")
            options.Platform = value;
        else if (name == "--tls")
            options.Tls = ViviruZI::HttpServer::Tls{std::filesystem::path(value) / "localhost.pem",
                                                    std::filesystem::path(value) / "localhost-key.pem"};
        else if (name == "--recordings")
            options.Recordings = value;
        else if (name == "--max-sessions")
            options.MaxSessions = std::stoi(value);
        else if (name == "--far-end" && (value == "stack" || value == "browser" || value == "aiortc"))
            options.FarEnd = value;
        else if (name == "--parent")
            parent = std::stoi(value);
        else
            return std::nullopt;
    }
    return options;
}

} // namespace

/// The stand-in of the avatar service: prints "listening <API base>" first, and serves until it is stopped.
int main(int argc, char** argv)
{
    using namespace ViviruZI;
    std::optional<AvatarService::Options> options;
    // `std::stoi` throws on text that is no number or is too large; `options` then stays empty and
    // the usage is printed.
    try {
        options = ReadOptions(argc, argv);
    } catch (const std::exception&) {
    }
    if (!options) {
        std::cerr << usage << "\n";
        return 2;
    }
    std::signal(SIGTERM, [](int) { stopping = 1; });
    // A browser peer that went away shows as a failed write, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, [](int) { stopping = 1; });
    MainLoop loop;
    try {
        if (!options->Recordings.empty())
            std::filesystem::create_directories(options->Recordings);
        auto service = std::make_shared<AvatarService::Service>(*options);
        // `std::endl` flushes, so that a program reading this through a pipe gets the line at
        // once.
        std::cout << "listening " << service->Start() << std::endl;
        for (auto checked = Clock::Now(); !stopping;) {
            loop.AdvanceFrame();
            // Waits at most 5 ms, so `stopping` is looked at often even when nothing is posted.
            loop.WaitForPost(5ms);
            // Signal 0 sends nothing and only asks whether the process can be signalled. It is
            // asked about once a second, and not at all when no parent was given.
            if (parent && Clock::Now() - checked > 1s) {
                checked = Clock::Now();
                stopping = kill(parent, 0) != 0;
            }
        }
        // Unfinished work is dropped while the service and the loop both still exist.
        loop.DestroyPendingWork();
    } catch (const std::exception& error) {
        std::cerr << "avatar-service: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
