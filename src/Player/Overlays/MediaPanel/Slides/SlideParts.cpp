/*
 * Small building steps that slide renderers share: finding an attachment's file, adding text that
 * may be missing, and running something once an element has been laid out. Missing input leaves
 * nothing behind, be it an empty path or no label.
 */
#include "Player/Overlays/MediaPanel/Slides/SlideParts.h"

#include "Core/Log.h"
#include "Player/LogCategories.h"
#include "UI/Utils/TextDirection.h"

#include <stdexcept>
#include <utility>

namespace ViviruZI::Player::MediaPanel::SlideParts {

using namespace Toolkit;

std::filesystem::path AttachmentFile(const std::filesystem::path& mediaFolderPath, const PlaybackSlide& slide,
                                     const std::function<std::string(std::string_view)>& fileName)
{
    if (!slide.Attachment || mediaFolderPath.empty())
        return {};
    try {
        return mediaFolderPath / fileName(slide.Attachment->Id);
    } catch (const std::invalid_argument& error) {
        // A name that cannot be made costs the slide its attachment and nothing more: callers get
        // the same empty path as for no attachment.
        Log::Warning(Logs::MediaPanel, "Unusable attachment: {}", error.what());
        return {};
    }
}

void AddText(const Ref<>& parent, std::string_view classes, const std::string& text)
{
    if (!text.empty())
        UI::TextDirection::SetText(parent->Add<Label>().WithClass(classes).Unpickable(), text);
}

void AddMediaTitle(const Ref<>& root, const std::string& title)
{
    if (!title.empty())
        root->Add().WithClass("media-panel__media-gradient").Unpickable();
    AddText(root, "media-panel__media-title", title);
}

void OnFirstLayout(const Ref<>& element, std::function<void()> action)
{
    element->On<GeometryChangedEvent>([action = std::move(action)]() mutable {
        // Taking the action out before running it makes later layout events find it empty, even
        // one raised while it runs.
        if (const auto once = std::exchange(action, nullptr))
            once();
    });
}

} // namespace ViviruZI::Player::MediaPanel::SlideParts
