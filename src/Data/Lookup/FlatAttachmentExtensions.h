#pragma once

#include <string>
#include <string_view>

#include "Core/Text/Strings.h"
#include "Data/Content/MediaData.h"

namespace ViviruZI::inline Data::inline FlatAttachmentExtensions {

/// Kinds are compared exactly. Without a kind, a duration of "0" makes a picture and anything else a video.
bool IsVideo(const FlatAttachmentData& attachment);
bool IsAudio(const FlatAttachmentData& attachment);

/// The first rendition of exactly that kind, or null.
const FlatAttachmentVariantData* GetVariant(const FlatAttachmentData& attachment, std::string_view kind);

/// The content-delivery address of any downloadable record when it has one, else its plain address.
template <class Downloadable>
std::string GetBestUrl(const Downloadable& item)
{
    return IsBlank(item.CdnUrl) ? item.Url : item.CdnUrl;
}

} // namespace ViviruZI::inline Data::inline FlatAttachmentExtensions
