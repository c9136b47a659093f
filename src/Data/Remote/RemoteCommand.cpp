#include "Data/Remote/RemoteCommand.h"

#include "Core/Json/JsonValue.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::inline Data {
namespace {

std::optional<RemoteCommand> ReadStart(const JsonValue& data)
{
    const std::string scenarioId = data[data.Contains("ScenarioId") ? "ScenarioId" : "scenarioId"].ToText();
    if (scenarioId.empty()) {
        return std::nullopt;
    }
    const JsonValue& recording = data[data.Contains("RecordingEnabled") ? "RecordingEnabled" : "recordingEnabled"];
    return StartScenarioCommand{scenarioId, recording.IsBool() && recording.AsBool()};
}

} // namespace

std::optional<RemoteCommand> ReadRemoteCommand(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    const JsonValue message = JsonValue::Parse(text);
    if (!message.IsObject()) {
        throw JsonError("A remote command must be an object");
    }
    const std::string name = ToLower(message["name"].ToText());
    if (name == "startscenario") {
        return ReadStart(message["data"]);
    }
    if (name == "stopscenario") {
        return StopScenarioCommand();
    }
    if (name == "ping") {
        return PingCommand();
    }
    return std::nullopt;
}

} // namespace ViviruZI::inline Data
