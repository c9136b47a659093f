/*
 * Supplies the name tables of the content enumerations through overloads of `DescribeEnum`. The
 * unnamed parameter only selects the overload by its type; its value is not used. Rows of
 * `ScenarioKind` and `MediaKind` carry a second, upper-case spelling, the others just the
 * enumerator's name. `using enum` stays local to each function because names such as `Information`
 * and `Normal` belong to more than one enumeration.
 */
#include "Data/Content/ContentEnums.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(ElementKind)
{
    using enum ElementKind;
    return {"ElementKind",
            {
                {Question, "Question"},
                {Answer, "Answer"},
                {Information, "Information"},
                {Hotspot, "Hotspot"},
                {Direction, "Direction"},
                {Button, "Button"},
                {Timer, "Timer"},
                {Transition, "Transition"},
                {Tooltip, "Tooltip"},
                {MediaPanelButton, "MediaPanelButton"},
                {Slide, "Slide"},
                {Audio, "Audio"},
            }};
}

EnumTable DescribeEnum(GroupKind)
{
    using enum GroupKind;
    // `Information` and `Audio` are group kinds here and element kinds above, so the same text
    // means different things depending on the table it is looked up in.
    return {"GroupKind",
            {
                {Mpc, "Mpc"},
                {Information, "Information"},
                {Search, "Search"},
                {MediaPanel, "MediaPanel"},
                {Audio, "Audio"},
            }};
}

EnumTable DescribeEnum(ElementSize)
{
    using enum ElementSize;
    return {"ElementSize", {{Normal, "Normal"}, {Wide, "Wide"}}};
}

EnumTable DescribeEnum(Font)
{
    using enum Font;
    // `Fallback` is what a new `ElementData` starts with as its label font.
    return {"Font",
            {
                {Fallback, "Fallback"},
                {Latin, "Latin"},
                {Cyrillic, "Cyrillic"},
                {Thai, "Thai"},
                {Japanese, "Japanese"},
                {Arabic, "Arabic"},
                {Hebrew, "Hebrew"},
            }};
}

EnumTable DescribeEnum(HotspotSize)
{
    using enum HotspotSize;
    return {"HotspotSize", {{Small, "Small"}, {Medium, "Medium"}, {Large, "Large"}}};
}

EnumTable DescribeEnum(HotspotShape)
{
    using enum HotspotShape;
    return {"HotspotShape", {{Circle, "Circle"}, {Polygon, "Polygon"}, {Image, "Image"}}};
}

EnumTable DescribeEnum(AudioInteraction)
{
    using enum AudioInteraction;
    return {"AudioInteraction", {{Autoplay, "Autoplay"}, {Icon, "Icon"}}};
}

EnumTable DescribeEnum(ScenarioKind)
{
    using enum ScenarioKind;
    return {"ScenarioKind", {{Branching, "Branching", "BRANCHING"}, {Roleplay, "Roleplay", "ROLEPLAY"}}};
}

EnumTable DescribeEnum(ScoringSystemKind)
{
    using enum ScoringSystemKind;
    return {"ScoringSystemKind", {{Subtract, "Subtract"}, {Add, "Add"}, {Disabled, "Disabled"}}};
}

EnumTable DescribeEnum(MediaKind)
{
    using enum MediaKind;
    // The upper-case names put an underscore before the angle, so "VIDEO_360" has to be spelled
    // out and cannot be had by upper-casing "Video360".
    return {"MediaKind",
            {
                {Video360, "Video360", "VIDEO_360"},
                {Video180, "Video180", "VIDEO_180"},
                {Image360, "Image360", "IMAGE_360"},
                {Image180, "Image180", "IMAGE_180"},
            }};
}

EnumTable DescribeEnum(MediaSize)
{
    using enum MediaSize;
    // A row's place is not its value: the enumerators are 2, 4 and 8, not 0, 1 and 2.
    return {"MediaSize", {{Normal, "Normal"}, {High, "High"}, {VeryHigh, "VeryHigh"}}};
}

} // namespace ViviruZI::inline Data
