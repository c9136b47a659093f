#include "ConversationScript.h"

#include "Core/Json/JsonValue.h"

namespace ViviruZI::AvatarService {
namespace {

template <typename T>
void Take(const JsonValue& script, std::string_view key, T& member)
{
    const auto* value = script.Find(key);
    if (!value || value->IsNull())
        return;
    if constexpr (std::is_same_v<T, bool>)
        member = value->AsBool();
    else if constexpr (std::is_same_v<T, int>)
        member = value->AsInt();
    else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, std::optional<double>>)
        member = value->AsDouble();
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>)
        member = value->AsString();
    else {
        member.clear();
        for (const auto& line : value->AsArray())
            member.push_back(line.AsString());
    }
}

} // namespace

ConversationScript ConversationScript::Parse(const std::string& json)
{
    ConversationScript script;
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
    Take(value, "withholdCandidates", script.WithholdCandidates);
    Take(value, "silent", script.Silent);
    Take(value, "farEnd", script.FarEnd);
    if (!script.FarEnd.empty() && script.FarEnd != "stack" && script.FarEnd != "browser")
        throw JsonError("farEnd is \"stack\" or \"browser\", not \"" + script.FarEnd + "\"");
    Take(value, "endSessionAfterSeconds", script.EndSessionAfterSeconds);
    Take(value, "endSessionReason", script.EndSessionReason);
    Take(value, "warningAfterSeconds", script.WarningAfterSeconds);
    Take(value, "warningText", script.WarningText);
    return script;
}

} // namespace ViviruZI::AvatarService
