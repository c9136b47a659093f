#pragma once

#include "Core/Files/Assets.h"

#include <fmt/format.h>

#include <filesystem>

/// The benchmarks draw with the programs' shaders and lay out with their style sheets: a program away from its build
/// folder says so, instead of failing in its first frame. False when they are missing.
inline bool AssetsArePresent(const char* program)
{
    const auto shaders = ViviruZI::AssetPath("shaders");
    if (std::filesystem::is_directory(shaders))
        return true;
    fmt::print(stderr, "{}: its shaders are missing from {}; run it where it was built\n", program, shaders.string());
    return false;
}
