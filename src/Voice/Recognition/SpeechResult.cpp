/*
 * Reads the recogniser's JSON, where a final result is either a list of alternatives or a single
 * text. Members of an unexpected type become empty text or 0, so the parsers yield an empty value
 * instead of an error.
 */
#include "Voice/Recognition/SpeechResult.h"

#include "Core/Json/JsonValue.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::Voice {
namespace {

std::string TextOf(const JsonValue& member)
{
    return member.IsString() ? Trim(member.AsString()) : std::string();
}

float NumberOf(const JsonValue& member)
{
    return member.IsNumber() ? static_cast<float>(member.AsDouble()) : 0.0f;
}

} // namespace

bool SpeechResult::IsEmpty() const
{
    return IsBlank(Text);
}

SpeechResult ParseFinalResult(std::string_view json)
{
    const auto value = json.empty() ? std::nullopt : JsonValue::TryParse(json);
    if (!value || !value->IsObject())
        return {};
    SpeechResult result;
    const JsonValue& alternatives = (*value)["alternatives"];
    // An empty list falls through to the single text below.
    if (alternatives.IsArray() && !alternatives.AsArray().empty()) {
        for (const auto& alternative : alternatives.AsArray())
            result.Alternatives.push_back({TextOf(alternative["text"]), NumberOf(alternative["confidence"])});
        // The first alternative counts as the best; nothing here sorts by confidence.
        result.Text = result.Alternatives.front().Text;
        result.Confidence = result.Alternatives.front().Confidence;
        return result;
    }
    // This shape leaves Confidence at 0 and Alternatives empty, so 0 here means "not given", not a
    // poor match.
    result.Text = TextOf((*value)["text"]);
    return result;
}

std::string ParsePartialResult(std::string_view json)
{
    const auto value = json.empty() ? std::nullopt : JsonValue::TryParse(json);
    return value && value->IsObject() ? TextOf((*value)["partial"]) : std::string();
}

} // namespace ViviruZI::Voice
