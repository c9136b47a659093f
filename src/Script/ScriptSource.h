#pragma once

#include "Core/Files/FileDescriptor.h"

#include <optional>
#include <string>

namespace ViviruZI::Script {

/// The lines of a script. They may still be on their way down a pipe, and the frame loop never waits for them.
class ScriptSource {
public:
    explicit ScriptSource(std::string text) : _pending(std::move(text)) {}
    explicit ScriptSource(FileDescriptor input) : _input(std::move(input)) {}

    /// "-" is standard input. Throws `ScriptError`.
    static ScriptSource Open(const std::string& file);

    /// Nothing while the next line has not arrived, and at the end.
    std::optional<std::string> NextLine();
    bool HasEnded() const { return !_input && _pending.empty(); }

private:
    FileDescriptor _input;
    std::string _pending;
};

} // namespace ViviruZI::Script
