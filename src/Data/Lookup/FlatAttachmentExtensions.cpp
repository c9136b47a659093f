/*
 * Classifies flat attachments by their kind text and finds their renditions.
 */
#include "Data/Lookup/FlatAttachmentExtensions.h"

#include <algorithm>

#include "Data/Lookup/NuvaroConstants.h"

namespace ViviruZI::inline Data::inline FlatAttachmentExtensions {

bool IsVideo(const FlatAttachmentData& attachment)
{
    // The duration is compared as text, so "0.0" also makes a video.
    return IsBlank(attachment.Kind) ? attachment.Duration != "0"
                                    : attachment.Kind == NuvaroConstants::FlatAttachmentVideo;
}

bool IsAudio(const FlatAttachmentData& attachment)
{
    // There is no fallback here: an attachment without a kind is never audio.
    return attachment.Kind == NuvaroConstants::FlatAttachmentAudio;
}

const FlatAttachmentVariantData* GetVariant(const FlatAttachmentData& attachment, std::string_view kind)
{
    const auto variant = std::ranges::find(attachment.Variants, kind, &FlatAttachmentVariantData::Kind);
    // Points into the attachment's own list, so it is valid only while that list stays unchanged.
    return variant == attachment.Variants.end() ? nullptr : &*variant;
}

} // namespace ViviruZI::inline Data::inline FlatAttachmentExtensions
