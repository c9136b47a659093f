#pragma once

#include "Core/Json/EnumTable.h"

namespace ViviruZI::inline Data {

/// `Choice` is an activation that moves the run on, `Click` any other.
enum class EventKind { Start, Choice, Timer, Ending, Abort, Click };
EnumTable DescribeEnum(EventKind);

enum class EventMode { TwoD, Vr };
EnumTable DescribeEnum(EventMode);

/// The quality of a run, and also of an encoding or a download size.
enum class EventQuality { Low, Medium, High };
EnumTable DescribeEnum(EventQuality);

enum class EventControl { Touch, Gaze, Mouse, Controller };
EnumTable DescribeEnum(EventControl);

} // namespace ViviruZI::inline Data
