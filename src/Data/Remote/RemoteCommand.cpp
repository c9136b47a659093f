/*
 * Turns one JSON text into a command: `ReadRemoteCommand` checks the outer object and chooses by
 * its `name`, and `ReadStart` reads the `data` of a start. Stop and ping ignore `data`.
 */
#include "Data/Remote/RemoteCommand.h"

#include "Core/Json/JsonValue.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::inline Data {
namespace {

// A capitalised key wins whenever it is present: with `ScenarioId` 5 and `scenarioId` "a" the
// start is dropped.
std::optional<RemoteCommand> ReadStart(const JsonValue& data)
{
    if (!data.IsObject()) {
        return std::nullopt;
    }
    // An id of another type is no id: a number would name some other scenario than the trainer's.
    const JsonValue& id = data[data.Contains("ScenarioId") ? "ScenarioId" : "scenarioId"];
    if (!id.IsString() || id.AsString().empty()) {
        return std::nullopt;
    }
    const std::string& scenarioId = id.AsString();
    const JsonValue& recording = data[data.Contains("RecordingEnabled") ? "RecordingEnabled" : "recordingEnabled"];
    // Anything but a JSON boolean counts as no recording: the text "true" still starts the
    // scenario, but unrecorded.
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
    const JsonValue& nameValue = message["name"];
    if (!nameValue.IsString()) {
        return std::nullopt;
    }
    // Makes the case of the name irrelevant, "StartScenario" becoming "startscenario", so the
    // names compared below must be in lower case.
    const std::string name = ToLower(nameValue.AsString());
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
