#pragma once

#include "Core/Json/EnumTable.h"

namespace ViviruZI::inline Data {

/// `Choice` is an activation that moves the run on, `Click` any other.
enum class EventKind { Start, Choice, Timer, Ending, Abort, Click };
EnumTable DescribeEnum(EventKind);

enum class EventMode { TwoD, Vr };
EnumTable DescribeEnum(EventMode);

/// The quality of a run, and also of an encoding or a download size, as the content and the run's events name it
/// ("LOW", "MEDIUM", "HIGH"). What the user downloads is a `MediaSize`, whose names run one step higher (a "High"
/// download is the "MEDIUM" rendition), so the two stay apart and `ToEventQuality` maps one onto the other.
enum class EventQuality { Low, Medium, High };
EnumTable DescribeEnum(EventQuality);

enum class EventControl { Touch, Gaze, Mouse, Controller };
EnumTable DescribeEnum(EventControl);

} // namespace ViviruZI::inline Data
