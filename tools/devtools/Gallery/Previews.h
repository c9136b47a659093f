#pragma once

#include "../LogCategories.h"
#include "GalleryStage.h"
#include "SampleContent.h"

#include "Core/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace ViviruZI::DevTools {

/// What a preview has to work with.
struct PreviewContext {
    GalleryStage& Stage;
    SampleContent Samples;
    /// Opens another preview, or the "menu".
    std::function<void(const std::string&)> Open;

    UI::Action Opens(std::string name) const
    {
        return [open = Open, name = std::move(name)] { open(name); };
    }
};

struct Preview {
    /// For `--open`.
    std::string Name;
    /// In the menu.
    std::string Caption;
    std::function<void(const PreviewContext&)> Show;
};

/// A callback that only writes a line to the log.
inline UI::Action LogOnly(std::string line)
{
    return [line = std::move(line)] { Log::Info(Logs::Plain, "{}", line); };
}

std::vector<Preview> PanelPreviews();
/// The remaining panels, and other states of those above.
std::vector<Preview> MorePanelPreviews();
/// They open over whatever is on the stage.
std::vector<Preview> PopupPreviews();

} // namespace ViviruZI::DevTools
