/*
 * Binds the media types to their JSON keys. Each table pairs a key with a pointer to a member, so
 * the key text and the member name can change independently. The tables nest through the member
 * types: a video holds qualities and subtitles, an attachment holds variants and subtitles, and a
 * document holds its page pictures.
 */
#include "Data/Content/MediaData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

// Shared by videos and flat attachments, so a changed key affects both.
JsonMembers<SubtitleData> SubtitleData::JsonTable()
{
    return {
        {"url", &SubtitleData::Url},
        {"cdnUrl", &SubtitleData::CdnUrl},
        {"language", &SubtitleData::Language},
    };
}

// The size goes under "byteSize" here, but under "size" in an attachment variant.
JsonMembers<VideoQualityData> VideoQualityData::JsonTable()
{
    return {
        {"quality", &VideoQualityData::Quality},
        {"kind", &VideoQualityData::Kind},
        {"url", &VideoQualityData::Url},
        {"cdnUrl", &VideoQualityData::CdnUrl},
        {"checksum", &VideoQualityData::Checksum},
        {"byteSize", &VideoQualityData::ByteSize},
        {"stereoscopic", &VideoQualityData::Stereoscopic},
    };
}

JsonMembers<VideoData> VideoData::JsonTable()
{
    return {
        {"id", &VideoData::Id},
        {"duration", &VideoData::Duration},
        {"qualities", &VideoData::Qualities},
        {"subtitles", &VideoData::Subtitles},
    };
}

// Width and height may be absent. `NormalSize` in the element conversion then takes 0 for the
// missing side.
JsonMembers<FlatAttachmentVariantData> FlatAttachmentVariantData::JsonTable()
{
    return {
        {"kind", &FlatAttachmentVariantData::Kind},         {"width", &FlatAttachmentVariantData::Width},
        {"height", &FlatAttachmentVariantData::Height},     {"size", &FlatAttachmentVariantData::Size},
        {"url", &FlatAttachmentVariantData::Url},           {"cdnUrl", &FlatAttachmentVariantData::CdnUrl},
        {"checksum", &FlatAttachmentVariantData::Checksum},
    };
}

// "duration" is text here and an integer in `VideoData`. The conversion compares it with "0" when
// "kind" is empty, so the exact text matters: "0.0" would not count as a still picture.
JsonMembers<FlatAttachmentData> FlatAttachmentData::JsonTable()
{
    return {
        {"id", &FlatAttachmentData::Id},
        {"description", &FlatAttachmentData::Description},
        {"duration", &FlatAttachmentData::Duration},
        {"url", &FlatAttachmentData::Url},
        {"cdnUrl", &FlatAttachmentData::CdnUrl},
        {"kind", &FlatAttachmentData::Kind},
        {"variants", &FlatAttachmentData::Variants},
        {"subtitles", &FlatAttachmentData::Subtitles},
        {"waveform", &FlatAttachmentData::Waveform},
    };
}

JsonMembers<PdfImageData> PdfImageData::JsonTable()
{
    return {
        {"pageNumber", &PdfImageData::PageNumber}, {"width", &PdfImageData::Width},
        {"height", &PdfImageData::Height},         {"byteSize", &PdfImageData::ByteSize},
        {"checksum", &PdfImageData::Checksum},     {"url", &PdfImageData::Url},
        {"cdnUrl", &PdfImageData::CdnUrl},
    };
}

// "byteSize" belongs to the document, while each entry of "images" carries a size of its own.
JsonMembers<PdfData> PdfData::JsonTable()
{
    return {
        {"id", &PdfData::Id},         {"name", &PdfData::Name},         {"url", &PdfData::Url},
        {"cdnUrl", &PdfData::CdnUrl}, {"byteSize", &PdfData::ByteSize}, {"images", &PdfData::Images},
    };
}

JsonMembers<ScenarioSizeData> ScenarioSizeData::JsonTable()
{
    return {{"quality", &ScenarioSizeData::Quality}, {"byteSize", &ScenarioSizeData::ByteSize}};
}

} // namespace ViviruZI::inline Data
