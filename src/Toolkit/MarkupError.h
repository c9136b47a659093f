#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace ViviruZI::Toolkit {

/// A fault in a style sheet, a selector or a template. The message starts with "file:line: " where those are known.
class MarkupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    MarkupError(std::string_view file, int line, std::string_view problem)
        : std::runtime_error(std::string(file) + ":" + std::to_string(line) + ": " + std::string(problem))
    {
    }
};

} // namespace ViviruZI::Toolkit
