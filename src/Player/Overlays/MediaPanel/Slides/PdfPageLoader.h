#pragma once

#include "Core/Subscription.h"
#include "Data/Playback/PlaybackSlide.h"
#include "Player/Overlays/MediaPanel/Slides/SlidePicture.h"
#include "Toolkit/Controls/ScrollView.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace ViviruZI::Player::MediaPanel {

/// Fills a scroll view with blank pages of the right size, and gives a picture only to those in or near the view.
class PdfPageLoader {
public:
    static constexpr float PageGap = 4;
    static constexpr float BufferZone = 200;

    /// Pages are `displayWidth` wide, or narrower where the scroll view is.
    PdfPageLoader(std::filesystem::path mediaFolderPath, Toolkit::Ref<Toolkit::ScrollView> scrollView,
                  const std::vector<PdfPageInfo>& pages, float displayWidth);

private:
    struct Page {
        int Number = 0;
        Toolkit::Ref<> Placeholder;
        std::unique_ptr<SlidePicture> Picture;
        /// A page that failed is tried again at every step of a scroll, but reported once.
        bool HasFailed = false;
    };

    void UpdateLoadWindow();
    void Load(Page& page);

    std::filesystem::path _mediaFolderPath;
    Toolkit::Ref<Toolkit::ScrollView> _scrollView;
    std::vector<Page> _pages;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Player::MediaPanel
