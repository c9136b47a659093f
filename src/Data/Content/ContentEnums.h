#pragma once

#include "Core/Json/EnumTable.h"

namespace ViviruZI::inline Data {

enum class ElementKind {
    Question,
    Answer,
    Information,
    Hotspot,
    Direction,
    Button,
    Timer,
    Transition,
    Tooltip,
    MediaPanelButton,
    Slide,
    Audio
};
EnumTable DescribeEnum(ElementKind);

/// `Mpc` is a multiple-choice group.
enum class GroupKind { Mpc, Information, Search, MediaPanel, Audio };
EnumTable DescribeEnum(GroupKind);

enum class ElementSize { Normal, Wide };
EnumTable DescribeEnum(ElementSize);

/// The script of a label.
enum class Font { Fallback, Latin, Cyrillic, Thai, Japanese, Arabic, Hebrew };
EnumTable DescribeEnum(Font);

enum class HotspotSize { Small, Medium, Large };
EnumTable DescribeEnum(HotspotSize);

enum class HotspotShape { Circle, Polygon, Image };
EnumTable DescribeEnum(HotspotShape);

/// Whether a sound starts with its group or when its icon is activated.
enum class AudioInteraction { Autoplay, Icon };
EnumTable DescribeEnum(AudioInteraction);

enum class ScenarioKind { Branching, Roleplay };
EnumTable DescribeEnum(ScenarioKind);

enum class ScoringSystemKind { Subtract, Add, Disabled };
EnumTable DescribeEnum(ScoringSystemKind);

enum class MediaKind { Video360, Video180, Image360, Image180 };
EnumTable DescribeEnum(MediaKind);

/// The quality that the user downloads, as the scenario manifest and the preferences store it ("Normal", "High",
/// "VeryHigh", or these numbers). The content and the run's events name the renditions otherwise and one step lower
/// (`EventQuality`: a "High" download is the "MEDIUM" rendition), so each wire keeps its own enumeration and
/// `ToEventQuality` is the one mapping between them.
enum class MediaSize { Normal = 2, High = 4, VeryHigh = 8 };
EnumTable DescribeEnum(MediaSize);

/// Never fails: an unknown name reads as `Latin`, and any number is kept.
struct FontConverter {
    static Font ReadJson(const JsonValue& value);
    static JsonValue WriteJson(Font font);
};

/// Never fails: whatever is not exactly one member reads as `Normal`.
struct MediaSizeConverter {
    static MediaSize ReadJson(const JsonValue& value);
    static JsonValue WriteJson(MediaSize size);
};

/// Never fails: whatever is not a member reads as `Branching`.
struct ScenarioKindConverter {
    static ScenarioKind ReadJson(const JsonValue& value);
    static JsonValue WriteJson(ScenarioKind kind);
};

} // namespace ViviruZI::inline Data

template <>
struct ViviruZI::JsonConverter<ViviruZI::Font> : ViviruZI::FontConverter {};

template <>
struct ViviruZI::JsonConverter<ViviruZI::MediaSize> : ViviruZI::MediaSizeConverter {};

template <>
struct ViviruZI::JsonConverter<ViviruZI::ScenarioKind> : ViviruZI::ScenarioKindConverter {};
