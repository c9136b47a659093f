/*
 * Gives the playback enums their text tables, one `DescribeEnum` overload for each enum. The
 * argument is unnamed because only its type matters: it selects the overload. Each table holds the
 * enum's name and pairs every enumerator with its text, so an enumerator added in the header needs
 * an entry here as well.
 */
#include "Data/Playback/PlaybackEnums.h"

namespace ViviruZI::inline Data {

// `using enum` stays inside each function because enumerator names repeat: `Audio` belongs to this
// enum, to `SlideType` and to `FlatMediaType`, and at namespace scope they would clash.
EnumTable DescribeEnum(PlayerElementType)
{
    using enum PlayerElementType;
    return {"PlayerElementType",
            {
                {Tooltip, "Tooltip"},
                {Button, "Button"},
                {Hotspot, "Hotspot"},
                {Direction, "Direction"},
                {Timer, "Timer"},
                {Transition, "Transition"},
                {IconButton, "IconButton"},
                {Audio, "Audio"},
            }};
}

EnumTable DescribeEnum(ElementActionType)
{
    using enum ElementActionType;
    return {"ElementActionType",
            {
                {None, "None"},
                {GoToScene, "GoToScene"},
                {GoToEnding, "GoToEnding"},
                {RandomScene, "RandomScene"},
                {OpenMediaPanel, "OpenMediaPanel"},
            }};
}

EnumTable DescribeEnum(LayoutType)
{
    using enum LayoutType;
    return {"LayoutType", {{Single, "Single"}, {Stacked, "Stacked"}, {MultipleChoice, "MultipleChoice"}}};
}

EnumTable DescribeEnum(SceneProjection)
{
    using enum SceneProjection;
    return {"SceneProjection", {{Sphere, "Sphere"}, {Flat, "Flat"}}};
}

EnumTable DescribeEnum(SceneMediaType)
{
    using enum SceneMediaType;
    return {"SceneMediaType",
            {
                {Video360, "Video360"},
                {Video180, "Video180"},
                {Image360, "Image360"},
                {Image180, "Image180"},
            }};
}

EnumTable DescribeEnum(SlideType)
{
    using enum SlideType;
    // `NotASlide` has an entry too, being the value that a `PlaybackSlide` starts with.
    return {"SlideType",
            {
                {NotASlide, "NotASlide"},
                {Text, "Text"},
                {Image, "Image"},
                {Video, "Video"},
                {Pdf, "Pdf"},
                {Audio, "Audio"},
            }};
}

EnumTable DescribeEnum(FlatMediaType)
{
    using enum FlatMediaType;
    return {"FlatMediaType", {{Image, "Image"}, {Video, "Video"}, {Audio, "Audio"}}};
}

} // namespace ViviruZI::inline Data
