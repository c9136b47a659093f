/*
 * Names the choices that playback elements, groups, scenes and slides are built from, each enum
 * declared with the `DescribeEnum` overload that gives its text table.
 */
#pragma once

#include "Core/Json/EnumTable.h"

namespace ViviruZI::inline Data {

enum class PlayerElementType { Tooltip, Button, Hotspot, Direction, Timer, Transition, IconButton, Audio };
EnumTable DescribeEnum(PlayerElementType);

enum class ElementActionType { None, GoToScene, GoToEnding, RandomScene, OpenMediaPanel };
EnumTable DescribeEnum(ElementActionType);

/// One element alone, a column, or a question beside a column of answers.
enum class LayoutType { Single, Stacked, MultipleChoice };
EnumTable DescribeEnum(LayoutType);

// Decides which of a scene's two optional media parts can be present: `Media` for `Sphere`,
// `FlatBackground` for `Flat`.
enum class SceneProjection { Sphere, Flat };
EnumTable DescribeEnum(SceneProjection);

enum class SceneMediaType { Video360, Video180, Image360, Image180 };
EnumTable DescribeEnum(SceneMediaType);

enum class SlideType { NotASlide, Text, Image, Video, Pdf, Audio };
EnumTable DescribeEnum(SlideType);

enum class FlatMediaType { Image, Video, Audio };
EnumTable DescribeEnum(FlatMediaType);

} // namespace ViviruZI::inline Data
