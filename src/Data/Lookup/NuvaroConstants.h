#pragma once

#include <string_view>

/// Texts of the authored data that the application compares against.
namespace ViviruZI::inline Data::NuvaroConstants {

inline constexpr std::string_view FlatAttachmentImage = "IMAGE";
inline constexpr std::string_view FlatAttachmentVideo = "VIDEO";
inline constexpr std::string_view FlatAttachmentAudio = "AUDIO";

inline constexpr std::string_view VariantNormal = "NORMAL";
inline constexpr std::string_view VariantWide = "WIDE";
inline constexpr std::string_view VariantThumbnail = "THUMBNAIL";
inline constexpr std::string_view VariantAudio = "AUDIO";

/// The client feature that puts gaze arrows on multiple-choice groups.
inline constexpr std::string_view FeatureMpcArrows = "MPC_ARROWS";

} // namespace ViviruZI::inline Data::NuvaroConstants
