#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ViviruZI::inline Data {

struct StartScenarioCommand {
    std::string ScenarioId;
    bool RecordingEnabled = false;

    bool operator==(const StartScenarioCommand&) const = default;
};

struct StopScenarioCommand {
    bool operator==(const StopScenarioCommand&) const = default;
};

struct PingCommand {
    bool operator==(const PingCommand&) const = default;
};

/// What a trainer asks of this device.
using RemoteCommand = std::variant<StartScenarioCommand, StopScenarioCommand, PingCommand>;

/// Reads a text event of the streaming channel. An empty text, an unknown name and a start without a scenario are no
/// command; a text that is not a JSON object throws `JsonError`.
std::optional<RemoteCommand> ReadRemoteCommand(std::string_view text);

} // namespace ViviruZI::inline Data
