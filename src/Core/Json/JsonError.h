#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace ViviruZI::inline Core {

/// A text is not JSON, or a document does not fit what it is read into. The message says where, but never quotes the
/// document, which may hold credentials; the one exception is the unknown name of an enumerator.
class JsonError : public std::exception {
public:
    explicit JsonError(std::string reason);

    const char* what() const noexcept override { return _message.c_str(); }

    /// The place in the document, such as "scenes[2].video"; empty for the root and for syntax errors.
    const std::string& Path() const { return _path; }

    /// Called from the inside out while the error passes through the enclosing objects and arrays.
    void EncloseInMember(std::string_view key);
    void EncloseInItem(std::size_t index);

private:
    void Enclose(std::string step);

    std::string _reason;
    std::string _path;
    std::string _message;
};

} // namespace ViviruZI::inline Core
