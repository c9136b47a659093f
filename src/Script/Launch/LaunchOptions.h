#pragma once

#include "Core/Log.h"
#include "Engine/Runtime/RuntimeOptions.h"

#include <filesystem>
#include <string>

namespace ViviruZI::Script {

/// What the command line asks for, with every default filled in.
struct LaunchOptions {
    Engine::RuntimeOptions Runtime;
    /// Empty for the settings that ship with the player.
    std::filesystem::path SettingsFile;
    /// The GraphQL address; empty for the one in the settings.
    std::string ServerUrl;
    /// Empty for none, and "-" for standard input.
    std::string ScriptFile;
    /// Where the preferences and the sealing key are kept.
    std::filesystem::path ConfigDirectory;
    /// From --log-level, else from NUVARO_LOG_LEVEL: the level of every line, and those of the categories named.
    Log::Level LogLevel = Log::Level::Info;
    std::map<std::string, Log::Level, std::less<>> CategoryLogLevels;
};

} // namespace ViviruZI::Script
