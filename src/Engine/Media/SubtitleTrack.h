#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Engine {

/// The cues of a SubRip file, as the tools that authors use write them. Markup such as `<i>` and `<font>` is kept for
/// the label that shows it; entities are decoded, and a decoded "<" is written so that the label shows it as it is.
class SubtitleTrack {
public:
    /// Reads UTF-8, UTF-16 or Latin-1 with any line ends, and skips cues that make no sense.
    static SubtitleTrack Parse(std::string_view bytes);

    /// Empty when the file cannot be read. Logs how many cues it skipped, if any.
    static std::optional<SubtitleTrack> Load(const std::filesystem::path& path);

    /// The text of a file in whichever encoding it came, as UTF-8.
    static std::string Decode(std::string_view bytes);

    /// The text shown at that moment, one line below the other where cues overlap; empty between cues.
    std::string TextAt(double seconds) const;

    /// Cues whose times could not be read, or which end before they start.
    /// The tests count them; a cue that is skipped shows nothing.
    int SkippedCues() const { return _skipped; }

private:
    struct Cue {
        double Start = 0;
        double End = 0;
        std::string Text;
    };

    std::vector<Cue> _cues;
    int _skipped = 0;
};

} // namespace ViviruZI::Engine
