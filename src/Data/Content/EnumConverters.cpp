/*
 * Turns enum values into JSON text and back, and keeps reading tolerant: text that does not parse
 * becomes a fixed member instead of an error. Two readers share `MemberOr`, which also turns away
 * values that are no defined member.
 */
#include "Core/Json/JsonValue.h"
#include "Core/Text/Strings.h"
#include "Data/Content/ContentEnums.h"

namespace ViviruZI::inline Data {
namespace {

template <NamedEnum Enum>
Enum MemberOr(const JsonValue& value, Enum fallback)
{
    const std::optional<Enum> parsed = ParseEnum<Enum>(value.ToText());
    return parsed && IsDefined(*parsed) ? *parsed : fallback;
}

} // namespace

Font FontConverter::ReadJson(const JsonValue& value)
{
    // Any value that parses is kept, without the test for a defined member.
    return ParseEnum<Font>(value.ToText()).value_or(Font::Latin);
}

JsonValue FontConverter::WriteJson(Font font)
{
    return EnumName(font);
}

MediaSize MediaSizeConverter::ReadJson(const JsonValue& value)
{
    return MemberOr(value, MediaSize::Normal);
}

JsonValue MediaSizeConverter::WriteJson(MediaSize size)
{
    int rest = static_cast<int>(size);
    std::vector<std::string> names;
    for (const MediaSize flag : {MediaSize::Normal, MediaSize::High, MediaSize::VeryHigh}) {
        if (rest & static_cast<int>(flag)) {
            rest &= ~static_cast<int>(flag);
            names.push_back(EnumName(flag));
        }
    }
    // A bit left in `rest` belongs to none of the three flags. Such a value, like zero, is named
    // as a whole, because a joined list would lose part of it.
    return rest == 0 && !names.empty() ? Join(names, ", ") : EnumName(size);
}

ScenarioKind ScenarioKindConverter::ReadJson(const JsonValue& value)
{
    return MemberOr(value, ScenarioKind::Branching);
}

JsonValue ScenarioKindConverter::WriteJson(ScenarioKind kind)
{
    return WireName(kind);
}

} // namespace ViviruZI::inline Data
