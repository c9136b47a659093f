#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Engine {

/// The cues of a SubRip file. Markup such as `<i>` and `<font>` is kept for the label that shows it.
class SubtitleTrack {
public:
    /// Reads UTF-8, UTF-16 or Latin-1 with any line ends, and skips cues that make no sense.
    static SubtitleTrack Parse(std::string_view bytes);

    /// Empty when the file cannot be read.
    static std::optional<SubtitleTrack> Load(const std::filesystem::path& path);

    /// The text shown at that moment, one line below the other where cues overlap; empty between cues.
    std::string TextAt(double seconds) const;

private:
    struct Cue {
        double Start = 0;
        double End = 0;
        std::string Text;
    };

    std::vector<Cue> _cues;
};

} // namespace ViviruZI::Engine
