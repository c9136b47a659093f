#pragma once

#include <stdexcept>

namespace ViviruZI::Engine {

/// A media file, or the wanted stream of it, cannot be read.
class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The file is sound, but has no stream of the wanted kind.
class MissingStream : public DecodingError {
public:
    MissingStream() : DecodingError("the file has neither picture nor sound") {}
};

} // namespace ViviruZI::Engine
