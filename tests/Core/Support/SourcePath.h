#pragma once

#include "Core/Files/Assets.h"

namespace ViviruZI::Testing {

/// A path in the repository, seen from a program in build/<preset>/bin.
inline std::filesystem::path SourcePath(const std::filesystem::path& name)
{
    return (ProgramDirectory() / "../../.." / name).lexically_normal();
}

} // namespace ViviruZI::Testing
