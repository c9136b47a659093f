#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Data/Attempts/EventEnums.h"
#include "Data/Content/ContentEnums.h"

namespace ViviruZI::inline Data {

struct SubtitleData {
    std::string Url;
    std::string CdnUrl;
    std::string Language;

    static JsonMembers<SubtitleData> JsonTable();
    bool operator==(const SubtitleData&) const = default;
};

/// One encoding of a scene's media.
struct VideoQualityData {
    EventQuality Quality = EventQuality::Low;
    MediaKind Kind = MediaKind::Video360;
    std::string Url;
    std::string CdnUrl;
    std::string Checksum;
    double ByteSize = 0;
    std::optional<bool> Stereoscopic;

    static JsonMembers<VideoQualityData> JsonTable();
    bool operator==(const VideoQualityData&) const = default;
};

/// The video or picture of a sphere scene.
struct VideoData {
    std::string Id;
    int Duration = 0;
    std::vector<VideoQualityData> Qualities;
    std::vector<SubtitleData> Subtitles;

    static JsonMembers<VideoData> JsonTable();
    bool operator==(const VideoData&) const = default;
};

/// One rendition of an attachment.
struct FlatAttachmentVariantData {
    /// One of the variant kinds of `NuvaroConstants`.
    std::string Kind;
    std::optional<int> Width;
    std::optional<int> Height;
    /// In bytes.
    std::optional<std::int64_t> Size;
    std::string Url;
    std::string CdnUrl;
    std::string Checksum;

    static JsonMembers<FlatAttachmentVariantData> JsonTable();
    bool operator==(const FlatAttachmentVariantData&) const = default;
};

/// A picture, video or sound for a slide, an element or the background of a flat scene.
struct FlatAttachmentData {
    std::string Id;
    std::string Description;
    /// "0" marks a still picture.
    std::string Duration;
    std::string Url;
    std::string CdnUrl;
    /// One of the attachment kinds of `NuvaroConstants`, or empty: then the duration tells.
    std::string Kind;
    std::vector<FlatAttachmentVariantData> Variants;
    std::vector<SubtitleData> Subtitles;
    /// The peak of each bar of a sound, from 0 to 1.
    std::optional<std::vector<float>> Waveform;

    static JsonMembers<FlatAttachmentData> JsonTable();
    bool operator==(const FlatAttachmentData&) const = default;
};

struct PdfImageData {
    int PageNumber = 0;
    int Width = 0;
    int Height = 0;
    double ByteSize = 0;
    std::string Checksum;
    std::string Url;
    std::string CdnUrl;

    static JsonMembers<PdfImageData> JsonTable();
    bool operator==(const PdfImageData&) const = default;
};

/// A scenario's document, delivered as one picture a page.
struct PdfData {
    std::string Id;
    std::string Name;
    std::string Url;
    std::string CdnUrl;
    double ByteSize = 0;
    std::vector<PdfImageData> Images;

    static JsonMembers<PdfData> JsonTable();
    bool operator==(const PdfData&) const = default;
};

/// The download size of a scenario at one quality.
struct ScenarioSizeData {
    EventQuality Quality = EventQuality::Low;
    double ByteSize = 0;

    static JsonMembers<ScenarioSizeData> JsonTable();
    bool operator==(const ScenarioSizeData&) const = default;
};

} // namespace ViviruZI::inline Data
