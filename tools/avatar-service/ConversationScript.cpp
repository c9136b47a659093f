/*
 * Turns a script's JSON text into a ConversationScript in which an absent or null key leaves the
 * member's default in place. Parse starts from a default-built script and hands nearly every key
 * to Take, which picks the conversion from the member's type. OneOf and a few range checks then
 * refuse values outside the known ones with JsonError, so the caller gets either a whole script or
 * an exception. Keys that no line asks for pass without notice.
 */
#include "ConversationScript.h"

#include "Core/Json/JsonValue.h"

#include <algorithm>

namespace ViviruZI::AvatarService {
namespace {

// Copies the value under the key into the member, with the JSON conversion chosen at compile time.
// A type that no branch names is handled as a list of strings, so a new member of another kind
// needs its own branch.
template <typename T>
void Take(const JsonValue& script, std::string_view key, T& member)
{
    const auto* value = script.Find(key);
    // An explicit null counts as absent, so it cannot reset an optional that has a value or a
    // default text.
    if (!value || value->IsNull())
        return;
    if constexpr (std::is_same_v<T, bool>)
        member = value->AsBool();
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::optional<int>>)
        member = value->AsInt();
    else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::optional<double>>)
        member = value->AsDouble();
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
        member = value->AsString();
    else {
        // A given list replaces the default instead of adding to it: "persona": ["Hi"] leaves one
        // line, not three.
        member.clear();
        for (const auto& line : value->AsArray())
            member.push_back(line.AsString());
    }
}

// An unset optional passes, so callers can check straight after Take without asking whether the
// key was there. The match is exact, upper and lower case included.
void OneOf(const std::optional<std::string>& value, std::string_view key,
           std::initializer_list<std::string_view> allowed)
{
    if (value && std::ranges::find(allowed, *value) == allowed.end())
        throw JsonError(std::string(key) + " cannot be \"" + *value + "\"");
}

// These keys lie beside the others at the top level of the script, so the whole script is passed
// in, not an object of their own.
void TakeAiortcModes(const JsonValue& value, ConversationScript::AiortcModes& modes)
{
    Take(value, "answerRejects", modes.AnswerRejects);
    for (const auto& kind : modes.AnswerRejects)
        OneOf(kind, "answerRejects", {"audio", "video", "application"});
    Take(value, "sendRejectedVideo", modes.SendRejectedVideo);
    Take(value, "leaveAfterSeconds", modes.LeaveAfterSeconds);
    Take(value, "goQuietAfterSeconds", modes.GoQuietAfterSeconds);
    Take(value, "abortAfterSeconds", modes.AbortAfterSeconds);
    Take(value, "closeChannelAfterSeconds", modes.CloseChannelAfterSeconds);
    Take(value, "fingerprint", modes.Fingerprint);
    OneOf(modes.Fingerprint, "fingerprint", {"random-sha-256", "random-sha-512"});
    Take(value, "dtlsRole", modes.DtlsRole);
    OneOf(modes.DtlsRole, "dtlsRole", {"active", "passive"});
    Take(value, "opusPayloadType", modes.OpusPayloadType);
    // Both ends belong to the range: 96 and 127 pass, 95 and 128 throw.
    if (modes.OpusPayloadType && (*modes.OpusPayloadType < 96 || *modes.OpusPayloadType > 127))
        throw JsonError("opusPayloadType is a dynamic payload type, 96 to 127");
    Take(value, "sendsOfferedOpus", modes.SendsOfferedOpus);
    // Needs both members read already, so it must stay below the two Take calls.
    if (modes.SendsOfferedOpus && !modes.OpusPayloadType)
        throw JsonError("sendsOfferedOpus needs an opusPayloadType for the answer to give Opus");
    Take(value, "changeSsrcAfterSeconds", modes.ChangeSsrcAfterSeconds);
    Take(value, "audioDirection", modes.AudioDirection);
    OneOf(modes.AudioDirection, "audioDirection", {"sendrecv", "sendonly", "recvonly", "inactive"});
    Take(value, "answerVideoCodec", modes.AnswerVideoCodec);
    Take(value, "sctpSilent", modes.SctpSilent);
}

} // namespace

ConversationScript ConversationScript::Parse(const std::string& json)
{
    ConversationScript script;
    // An empty text stands for no script and gives the defaults; it is no JSON document, so it
    // must not reach the parser.
    if (json.empty())
        return script;
    auto value = JsonValue::Parse(json);
    Take(value, "persona", script.Persona);
    Take(value, "traineeText", script.TraineeText);
    Take(value, "greetAfterSeconds", script.GreetAfterSeconds);
    Take(value, "waitForTraineeSeconds", script.WaitForTraineeSeconds);
    Take(value, "hangUp", script.HangUp);
    Take(value, "answerShape", script.AnswerShape);
    Take(value, "resizeAfterSeconds", script.ResizeAfterSeconds);
    Take(value, "clickAtSeconds", script.ClickAtSeconds);
    Take(value, "refuseSessions", script.RefuseSessions);
    Take(value, "sessionError", script.SessionError);
    Take(value, "failTalks", script.FailTalks);
    Take(value, "dropSocketAfterSeconds", script.DropSocketAfterSeconds);
    Take(value, "redirectSignalling", script.RedirectSignalling);
    Take(value, "withholdCandidates", script.WithholdCandidates);
    Take(value, "silent", script.Silent);
    Take(value, "farEnd", script.FarEnd);
    // Empty is let through here because it leaves the choice to the service; OneOf with these
    // three names would refuse it.
    if (!script.FarEnd.empty() && script.FarEnd != "stack" && script.FarEnd != "browser" && script.FarEnd != "aiortc")
        throw JsonError("farEnd is \"stack\", \"browser\" or \"aiortc\", not \"" + script.FarEnd + "\"");
    // Taken by hand because Take would turn each entry into a string, while the servers are
    // objects that are passed on as they stand.
    if (const auto* servers = value.Find("iceServers"); servers && !servers->IsNull())
        script.IceServers = servers->AsArray();
    Take(value, "iceTransportPolicy", script.IceTransportPolicy);
    OneOf(script.IceTransportPolicy, "iceTransportPolicy", {"all", "relay"});
    Take(value, "farEndNamespace", script.FarEndNamespace);
    Take(value, "steadyVoice", script.SteadyVoice);
    Take(value, "hostNames", script.HostNames);
    Take(value, "endSessionAfterSeconds", script.EndSessionAfterSeconds);
    Take(value, "endSessionReason", script.EndSessionReason);
    Take(value, "warningAfterSeconds", script.WarningAfterSeconds);
    Take(value, "floodFragments", script.FloodFragments);
    Take(value, "floodWords", script.FloodWords);
    Take(value, "floodAfterSeconds", script.FloodAfterSeconds);
    Take(value, "warningText", script.WarningText);
    TakeAiortcModes(value, script.Aiortc);
    return script;
}

} // namespace ViviruZI::AvatarService
