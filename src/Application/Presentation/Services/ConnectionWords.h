#pragma once

#include "Data/Services/INetworkChecker.h"

#include <optional>
#include <string>

namespace ViviruZI::Application::ConnectionWords {

/// What the welcome screen says when the platform does not answer though the device is online, with the reason for
/// a refused certificate; nothing while connected or offline, which the offline bar says by itself.
std::optional<std::string> Notice(const INetworkChecker& network);

/// What the offline bar says instead of "You are offline" when the device is online and the platform does not answer.
std::optional<std::string> Banner(ConnectionProblem problem);

} // namespace ViviruZI::Application::ConnectionWords
