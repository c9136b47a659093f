#include "Utils/DeviceDetect.h"

#include "Core/Json/EnumTable.h"

namespace ViviruZI::Utils::DeviceDetect {
namespace {

using enum DeviceType;

DeviceType current = Pico;

template <typename... Kinds>
bool IsAnyOf(Kinds... kinds)
{
    return ((current == kinds) || ...);
}

} // namespace

EnumTable DescribeEnum(DeviceType)
{
    return {"DeviceType",
            {{iPhone, "iPhone"},
             {iPad, "iPad"},
             {AndroidPhone, "AndroidPhone"},
             {AndroidTablet, "AndroidTablet"},
             {MetaQuest, "MetaQuest"},
             {Pico, "Pico"},
             {Windows, "Windows"},
             {MacOS, "MacOS"},
             {EditorPhone, "EditorPhone"},
             {EditorTablet, "EditorTablet"},
             {EditorVR, "EditorVR"},
             {Editor, "Editor"},
             {Undetected, "Undetected"}}};
}

bool IsVR()
{
    return IsAnyOf(Pico, MetaQuest, EditorVR);
}

bool IsTablet()
{
    return IsAnyOf(AndroidTablet, iPad, EditorTablet);
}

bool IsSmartphone()
{
    return IsAnyOf(iPhone, AndroidPhone, EditorPhone);
}

bool IsDesktop()
{
    return IsAnyOf(Windows, MacOS);
}

bool IsiOS()
{
    return IsAnyOf(iPhone, iPad);
}

bool IsAndroid()
{
    return IsAnyOf(Pico, AndroidPhone, AndroidTablet, MetaQuest);
}

DeviceType Type()
{
    return current;
}

DeviceType Detect(DeviceType forcedDeviceType)
{
    return forcedDeviceType == Undetected ? Pico : current = forcedDeviceType;
}

} // namespace ViviruZI::Utils::DeviceDetect
