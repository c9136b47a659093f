#pragma once

#include "Data/Playback/PlaybackSlide.h"
#include "Toolkit/Controls/Label.h"

#include <filesystem>
#include <functional>
#include <string>

/// What several kinds of slide are made of.
namespace ViviruZI::Player::MediaPanel::SlideParts {

/// The file that `fileName` names for the slide's attachment. Empty without an attachment or a folder, and for an id
/// that would lead out of the folder.
std::filesystem::path AttachmentFile(const std::filesystem::path& mediaFolderPath, const PlaybackSlide& slide,
                                     const std::function<std::string(std::string_view)>& fileName);

/// Adds a label, unless the text is empty.
void AddText(const Toolkit::Ref<>& parent, std::string_view classes, const std::string& text);

/// Adds a title over a picture, with the shade that keeps it readable, unless it is empty.
void AddMediaTitle(const Toolkit::Ref<>& root, const std::string& title);

void OnFirstLayout(const Toolkit::Ref<>& element, std::function<void()> action);

} // namespace ViviruZI::Player::MediaPanel::SlideParts
