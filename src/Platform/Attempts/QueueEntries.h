#pragma once

#include "Data/Attempts/PendingAttempt.h"

#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Platform {

/// A queue file's text, read attempt by attempt, so that a damaged attempt, a cut or bytes at the end cost only
/// themselves.
struct QueueEntries {
    std::vector<PendingAttempt> Readable;
    /// What could not be read, as it stands in the text.
    std::vector<std::string> Unreadable;
    /// The text is not a whole JSON array of attempts.
    bool IsDamaged = false;

    static QueueEntries Read(std::string_view text);
};

} // namespace ViviruZI::Platform
