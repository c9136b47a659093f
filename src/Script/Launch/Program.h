#pragma once

#include "Script/Launch/CommandLine.h"

#include <functional>
#include <memory>

namespace ViviruZI::Script {

/// Builds the main scene. By then the main loop, the preferences and the runtime exist, and `DeviceDetect` is set.
using StartApplication = std::function<void(const LaunchOptions&)>;

/// Starts, before the window and its drawing context open, work that the first screen needs and that does not need
/// them. By then the main loop and the preferences exist, and `DeviceDetect` is set. What it gives back is kept until
/// the run ends, while the main loop still exists, whether or not the application took the work over.
using PrepareApplication = std::function<std::shared_ptr<void>(const LaunchOptions&)>;

/// A whole run, from the arguments after the program's name to the exit code: 0 for an orderly end, 2 for a bad
/// command line and 1 for any other failure. What stops it from starting is told in one line on standard error.
int RunProgram(CommandLine& commandLine, std::vector<std::string> arguments, const StartApplication& start,
               const PrepareApplication& prepare = {});

} // namespace ViviruZI::Script
