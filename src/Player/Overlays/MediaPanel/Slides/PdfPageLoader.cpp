/*
 * Keeps pictures only for the document pages in or near the visible part. The constructor gives
 * every page a placeholder of the right shape, so the scroll length doesn't depend on loaded
 * pictures. Scrolling and layout changes then run `UpdateLoadWindow`, which loads pages that come
 * near and drops those that move away.
 */
#include "Player/Overlays/MediaPanel/Slides/PdfPageLoader.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Data/Lookup/MediaNaming.h"
#include "Player/LogCategories.h"

namespace ViviruZI::Player::MediaPanel {

using namespace Toolkit;

namespace {

float AspectRatio(const PdfPageInfo& page)
{
    constexpr float UprightA4 = 0.7070707f;
    // A size below 1 in either direction falls back to A4, 210 / 297, which also rules out a
    // division by zero.
    return page.Width >= 1 && page.Height >= 1 ? static_cast<float>(page.Width) / static_cast<float>(page.Height)
                                               : UprightA4;
}

} // namespace

PdfPageLoader::PdfPageLoader(std::filesystem::path mediaFolderPath, Ref<ScrollView> scrollView,
                             const std::vector<PdfPageInfo>& pages, float displayWidth)
    : _mediaFolderPath(std::move(mediaFolderPath)), _scrollView(std::move(scrollView))
{
    const auto column = _scrollView->Add();
    column->Style().SetWidth(Percent(100)).SetMaxWidth(displayWidth).SetAlignSelf(Align::Center).SetGap(PageGap);
    for (const PdfPageInfo& page : pages) {
        const auto placeholder = column->Add().WithClass("media-panel__pdf-page");
        placeholder->Style().SetAspectRatio(AspectRatio(page)).SetFlexShrink(0);
        // The failure callback in `Load` keeps a reference to its `Page`, so `_pages` must not
        // grow after this loop.
        _pages.push_back({page.PageNumber, placeholder});
    }

    const auto update = [this] { UpdateLoadWindow(); };
    _subscriptions += _scrollView->Listen<ChangeEvent<float>>(update);
    _subscriptions += _scrollView->Listen<GeometryChangedEvent>(update);
}

void PdfPageLoader::UpdateLoadWindow()
{
    const float top = _scrollView->Offset() - BufferZone;
    const float bottom = _scrollView->Offset() + _scrollView->Height() + BufferZone;
    for (Page& page : _pages) {
        const Rect& box = page.Placeholder->Layout();
        // A height of 0 means not laid out yet. If `BufferZone` were 200, an offset of 1000 and a
        // height of 600 would give a window from 800 to 1800; a page from 500 to 810 would load.
        const bool isInside = box.Height > 0 && box.Y + box.Height >= top && box.Y <= bottom;
        if (!isInside)
            page.Picture.reset();
        else if (!page.Picture)
            Load(page);
    }
}

void PdfPageLoader::Load(Page& page)
{
    const auto file = _mediaFolderPath / MediaNaming::PdfImageFileName(page.Number);
    if (!Files::Exists(file)) {
        // The flag silences repeated warnings but doesn't stop further tries: each update inside
        // the window looks for the file again.
        if (!std::exchange(page.HasFailed, true))
            Log::Warning(Logs::PdfPageLoader, "Page image not found: {}", file.string());
        return;
    }
    page.Picture = std::make_unique<SlidePicture>(page.Placeholder, file, [&page](std::string_view reason) {
        if (!std::exchange(page.HasFailed, true))
            Log::Warning(Logs::PdfPageLoader, "Failed to load page {}: {}", page.Number, reason);
        page.Picture.reset();
    });
}

} // namespace ViviruZI::Player::MediaPanel
