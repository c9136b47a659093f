#pragma once

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::AppConfig {

/// The family of the build, which start-up sets from the engine's `DeviceType` (a headset is `VR`). It stays apart from
/// that for its settings name and for the families (desktop, immersive room) that no device kind has.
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

/// The headset family and the forced device family of the build (the settings' `vrType` and `forcedDeviceFamily`)
/// describe the build to its tooling and are kept so that a settings file reads and writes whole; the player decides by
/// the engine's `DeviceType` instead.
enum class VRType { None, Cardboard, Meta, Pico };
EnumTable DescribeEnum(VRType);

enum class DeviceFamilyType { Auto, Smartphone, Tablet, ImmersiveRoom, VR };
EnumTable DescribeEnum(DeviceFamilyType);

} // namespace ViviruZI::AppConfig
