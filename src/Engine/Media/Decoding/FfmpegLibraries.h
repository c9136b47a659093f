#pragma once

#include "Core/LazyLibrary.h"

#include <optional>
#include <string>

namespace ViviruZI::Engine {

namespace Detail {

/// FFmpeg's libraries, each opened on the first call of one of its functions: when one cannot be, that call throws a
/// `DecodingError` that names it.
extern const LazyLibrary AvUtil;
extern const LazyLibrary AvCodec;
extern const LazyLibrary AvFormat;
extern const LazyLibrary SwScale;
extern const LazyLibrary SwResample;

} // namespace Detail

/// Why the first of FFmpeg's libraries that cannot be used cannot be, or nothing when all of them can: what tells an
/// installation that lacks one, or holds a file under its name that is not it, from a media file that is faulty. A
/// library is unusable when it cannot be opened, is not of the version built against, or has lacked a function.
std::optional<std::string> MissingMediaLibrary();

} // namespace ViviruZI::Engine
