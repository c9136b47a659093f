#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace ViviruZI::Application {

class AppBootstrap;
class AppPresenter;

struct MainSceneOptions {
    /// Empty for the settings that ship with the player.
    std::filesystem::path SettingsFile;
    /// Empty for the address in the settings.
    std::string ServerUrl;
    /// Where the key that seals credentials is kept.
    std::filesystem::path ConfigDirectory;
};

/// Starts, while the engine opens its window, what the first screen would otherwise wait for: its pictures, the
/// fonts and the authorities that its first request to the platform trusts, on workers, and the network checks, whose
/// first answer the start-up waits for. What it cannot start is left to the screens, and settings that cannot be read
/// are reported by `LoadMainScene`. `LoadMainScene` takes the checks over; what is returned keeps them until then.
std::shared_ptr<void> PrepareMainScene(const MainSceneOptions& options);

/// Puts the application into the running engine. Throws `std::runtime_error` when the settings cannot be read.
AppPresenter& LoadMainScene(const MainSceneOptions& options);

/// Starts the platform layer alone, on a node of its own, for a tool that brings its own screens. Throws as
/// `LoadMainScene` does.
AppBootstrap& LoadBootstrap(const MainSceneOptions& options);

} // namespace ViviruZI::Application
