#pragma once

#include "Core/Subscription.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ViviruZI::Script {

/// Remembers the log from the start, because the line that a script waits for has often been written already.
class LogWatcher {
public:
    LogWatcher();

    /// Whether a line contains `text`, not counting the lines that earlier calls with the same text have found.
    bool TakeLineWith(const std::string& text);

private:
    std::mutex _lock;
    std::vector<std::string> _lines; // guarded by _lock
    std::map<std::string, std::size_t> _nextLineByText;
    Subscription _listening;
};

} // namespace ViviruZI::Script
