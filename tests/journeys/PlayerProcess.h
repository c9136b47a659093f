#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Testing {

/// The real player, acting out script commands as they are given: headless, or with a window and the sound system
/// that its environment names. It never outlives this object.
class PlayerProcess {
public:
    /// What a player with a window runs in: an X display, and variables such as SDL_AUDIODRIVER.
    struct Windowed {
        std::string Display;
        std::vector<std::string> Environment;
    };

    /// Its data, its preferences and its log are kept in `home`. `program` is a program beside the tests, with the
    /// arguments that come before the player's options, as in {"nuvaro-devtools", "platform-ui"}.
    PlayerProcess(const std::filesystem::path& home, std::vector<std::string> arguments,
                  std::vector<std::string> program = {"nuvaro-player"}, std::optional<Windowed> windowed = {});
    PlayerProcess(const PlayerProcess&) = delete;
    ~PlayerProcess();

    /// Returns what the commands wrote when they have been carried out. Throws with the end of the log when one has
    /// failed or hangs.
    std::string Do(std::string_view script);
    /// Gives the commands without waiting for them.
    void Send(std::string_view script);

    /// Ends the script, and gives the exit code.
    int Quit();
    void Kill();
    /// Asks it to end as the system does (SIGTERM), and gives the exit code if it ended within `limit`.
    std::optional<int> Terminate(std::chrono::milliseconds limit);

    int Id() const { return _id; }
    std::string Log() const;
    /// The errors that it has logged, and what the sanitizers have reported.
    std::vector<std::string> Complaints() const;

private:
    std::filesystem::path _logFile;
    int _id = -1;
    /// Its standard input and output.
    int _socket = -1;
};

/// An X server of its own for players with a window, which ends with this object.
class VirtualDisplay {
public:
    VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    /// As DISPLAY takes it: ":N".
    const std::string& Name() const { return _name; }

private:
    int _id = -1;
    std::string _name;
};

} // namespace ViviruZI::Testing
