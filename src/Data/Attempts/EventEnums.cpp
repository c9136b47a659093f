/*
 * Supplies the name tables for the enumerations that describe a run's events, each row pairing an
 * enumerator with its own name and an upper-case spelling.
 */
#include "Data/Attempts/EventEnums.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(EventKind)
{
    using enum EventKind;
    // A new enumerator needs a row here too; the compiler does not check that the table is
    // complete.
    return {"EventKind",
            {
                {Start, "Start", "START"},
                {Choice, "Choice", "CHOICE"},
                {Timer, "Timer", "TIMER"},
                {Ending, "Ending", "ENDING"},
                {Abort, "Abort", "ABORT"},
                {Click, "Click", "CLICK"},
            }};
}

EnumTable DescribeEnum(EventMode)
{
    using enum EventMode;
    // The upper-case form is "TWOD", without an underscore between the words.
    return {"EventMode", {{TwoD, "TwoD", "TWOD"}, {Vr, "Vr", "VR"}}};
}

EnumTable DescribeEnum(EventQuality)
{
    using enum EventQuality;
    return {"EventQuality", {{Low, "Low", "LOW"}, {Medium, "Medium", "MEDIUM"}, {High, "High", "HIGH"}}};
}

EnumTable DescribeEnum(EventControl)
{
    using enum EventControl;
    return {"EventControl",
            {
                {Touch, "Touch", "TOUCH"},
                {Gaze, "Gaze", "GAZE"},
                {Mouse, "Mouse", "MOUSE"},
                {Controller, "Controller", "CONTROLLER"},
            }};
}

} // namespace ViviruZI::inline Data
