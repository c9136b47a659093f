/*
 * Pairs each `NetState` value with its text in the table that the `DescribeEnum` overload for this
 * enum returns.
 */
#include "Data/Remote/NetState.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(NetState)
{
    using enum NetState;
    return {"NetState",
            {
                {Idle, "Idle"},
                {Connecting, "Connecting"},
                {Connected, "Connected"},
                {Disconnecting, "Disconnecting"},
                {Error, "Error"},
            }};
}

} // namespace ViviruZI::inline Data
