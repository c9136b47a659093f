/*
 * Gives each settings enum the table of texts that stand for its values. The unnamed argument of
 * `DescribeEnum` carries no information: its type alone picks the overload. A value added to an
 * enum in the header needs its row here.
 */
#include "AppConfig/SettingsEnums.h"

#include "Core/Json/EnumTable.h"

namespace ViviruZI::AppConfig {

EnumTable DescribeEnum(PlatformFamily)
{
    using enum PlatformFamily;
    return {"PlatformFamily", {{Mobile, "Mobile"}, {VR, "VR"}, {Desktop, "Desktop"}, {ImmersiveRoom, "ImmersiveRoom"}}};
}

EnumTable DescribeEnum(AccessType)
{
    using enum AccessType;
    return {"AccessType", {{Anonymous, "Anonymous"}, {UserLogin, "UserLogin"}}};
}

EnumTable DescribeEnum(BrandingType)
{
    using enum BrandingType;
    return {"BrandingType", {{Static, "Static"}, {ClientBranding, "ClientBranding"}}};
}

EnumTable DescribeEnum(Theme)
{
    using enum Theme;
    return {"Theme", {{NA, "NA"}, {QOMR, "QOMR"}, {VIVIRUZI, "VIVIRUZI"}}};
}

EnumTable DescribeEnum(VRType)
{
    using enum VRType;
    return {"VRType", {{None, "None"}, {Cardboard, "Cardboard"}, {Meta, "Meta"}, {Pico, "Pico"}}};
}

// `using enum` stays inside each function because enums share names: `VR` and `ImmersiveRoom` are
// also values of `PlatformFamily`.
EnumTable DescribeEnum(DeviceFamilyType)
{
    using enum DeviceFamilyType;
    return {
        "DeviceFamilyType",
        {{Auto, "Auto"}, {Smartphone, "Smartphone"}, {Tablet, "Tablet"}, {ImmersiveRoom, "ImmersiveRoom"}, {VR, "VR"}}};
}

} // namespace ViviruZI::AppConfig
