/*
 * Holds one device kind for the process, which Detect sets and the predicates compare against. The
 * predicates overlap: Pico and MetaQuest count both as VR and as Android.
 */
#include "Utils/DeviceDetect.h"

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

bool IsVR()
{
    return IsAnyOf(Pico, MetaQuest);
}

bool IsTablet()
{
    return IsAnyOf(AndroidTablet, iPad);
}

bool IsSmartphone()
{
    return IsAnyOf(iPhone, AndroidPhone);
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
    // The assignment belongs to the last operand alone, so Undetected leaves the stored kind as it
    // was.
    return forcedDeviceType == Undetected ? Pico : current = forcedDeviceType;
}

} // namespace ViviruZI::Utils::DeviceDetect
