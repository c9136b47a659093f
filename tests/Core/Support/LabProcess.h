#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace ViviruZI::Testing {

/// A program of the network lab, started in one of its namespaces, that ends with this object (and with the thread
/// that started it, should the test die). Its standard input is ours to write, and its output ours to read, line by
/// line; what it says on standard error goes to `log`.
class LabProcess {
public:
    /// Throws `std::runtime_error` when it cannot be started.
    LabProcess(const std::string& space, const std::vector<std::string>& command, const std::string& log);
    LabProcess(const LabProcess&) = delete;
    LabProcess& operator=(const LabProcess&) = delete;
    ~LabProcess();

    void Write(const std::string& line);
    /// The next line it printed; throws when it printed none in `wait`, or ended.
    std::string ReadLine(std::chrono::milliseconds wait = std::chrono::seconds(10));
    /// Whether it still runs.
    bool Running();

    /// Runs `command` in the namespace `space` (none: here) to its end, bounded in time, and throws with what it said
    /// when it fails.
    static std::string Run(const std::string& space, const std::vector<std::string>& command,
                           std::chrono::milliseconds wait = std::chrono::seconds(20));

private:
    int _id = -1;
    int _input = -1;
    int _output = -1;
    std::string _pending;
    std::string _name;
};

} // namespace ViviruZI::Testing
