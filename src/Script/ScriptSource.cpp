/*
 * Collects the text of a script as it arrives and cuts it into lines, without waiting for more. A
 * closed descriptor together with an empty buffer marks the end.
 */
#include "Script/ScriptSource.h"

#include "Script/ScriptError.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace ViviruZI::Script {

ScriptSource ScriptSource::Open(const std::string& file)
{
    if (file != "-" && std::filesystem::is_directory(file))
        throw ScriptError("the script '{}' is a folder", file);
    // Duplicates standard input, so that closing this descriptor at the end leaves the original
    // open.
    FileDescriptor input(file == "-" ? fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                                     : open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!input)
        throw ScriptError("cannot read the script '{}': {}", file, std::strerror(errno));
    return ScriptSource(std::move(input));
}

std::optional<std::string> ScriptSource::NextLine()
{
    while (_input && _pending.find('\n') == std::string::npos) {
        const auto bytes = _input.ReadAvailable();
        if (!bytes)
            return std::nullopt;
        // An empty read is the end of the input, unlike no value, which means nothing has arrived
        // yet.
        if (bytes->empty())
            _input = FileDescriptor();
        _pending += *bytes;
    }
    if (_pending.empty())
        return std::nullopt;
    // A last line without a newline is taken whole: `find` gives npos, and `erase` stops at the
    // end of the buffer.
    std::string line = _pending.substr(0, _pending.find('\n'));
    _pending.erase(0, line.size() + 1);
    return line;
}

} // namespace ViviruZI::Script
