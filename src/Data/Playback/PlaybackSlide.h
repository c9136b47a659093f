#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Data/Content/MediaData.h"
#include "Data/Playback/PlaybackEnums.h"

namespace ViviruZI::inline Data {

struct PdfPageInfo {
    int PageNumber = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const PdfPageInfo&) const = default;
};

struct PdfPagesData {
    std::string PdfId;
    /// By ascending page number.
    std::vector<PdfPageInfo> Pages;
};

/// One slide of a media panel.
struct PlaybackSlide {
    std::string Id;
    SlideType Type = SlideType::NotASlide;
    std::string Title;
    /// Of a text slide.
    std::string Description;
    /// Of an image, video or audio slide.
    std::optional<FlatAttachmentData> Attachment;
    int Volume = 0;
    std::optional<PdfPagesData> PdfPages;
};

} // namespace ViviruZI::inline Data
