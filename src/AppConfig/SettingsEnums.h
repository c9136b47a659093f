#pragma once

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::AppConfig {

enum class PlatformFamily { Mobile, VR, Desktop, ImmersiveRoom };
EnumTable DescribeEnum(PlatformFamily);

/// Whether the build signs in by itself, with the application credential, or has its users sign in.
enum class AccessType { Anonymous, UserLogin };
EnumTable DescribeEnum(AccessType);

enum class BrandingType { Static, ClientBranding };
EnumTable DescribeEnum(BrandingType);

/// The branding of the e-mails that the platform sends for this build.
enum class Theme { NA, QOMR, VIVIRUZI };
EnumTable DescribeEnum(Theme);

enum class VRType { None, Cardboard, Meta, Pico };
EnumTable DescribeEnum(VRType);

enum class DeviceFamilyType { Auto, Smartphone, Tablet, ImmersiveRoom, VR };
EnumTable DescribeEnum(DeviceFamilyType);

} // namespace ViviruZI::AppConfig
