/*
 * Gives the JSON code the name of each device kind, spelled as its enumerator, so a new kind needs
 * a row here too.
 */
#include "Engine/Device/DeviceType.h"

#include "Core/Json/EnumTable.h"

namespace ViviruZI::Engine {

EnumTable DescribeEnum(DeviceType)
{
    using enum DeviceType;
    return {"DeviceType",
            {{iPhone, "iPhone"},
             {iPad, "iPad"},
             {AndroidPhone, "AndroidPhone"},
             {AndroidTablet, "AndroidTablet"},
             {MetaQuest, "MetaQuest"},
             {Pico, "Pico"},
             {Undetected, "Undetected"}}};
}

} // namespace ViviruZI::Engine
