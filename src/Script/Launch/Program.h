#pragma once

#include "Script/Launch/CommandLine.h"

#include <functional>

namespace ViviruZI::Script {

/// Builds the main scene. By then the main loop, the preferences and the runtime exist, and `DeviceDetect` is set.
using StartApplication = std::function<void(const LaunchOptions&)>;

/// A whole run, from the arguments after the program's name to the exit code: 0 for an orderly end, 2 for a bad
/// command line and 1 for any other failure. What stops it from starting is told in one line on standard error.
int RunProgram(CommandLine& commandLine, std::vector<std::string> arguments, const StartApplication& start);

} // namespace ViviruZI::Script
