#pragma once

#include <exception>
#include <filesystem>
#include <string>

namespace ViviruZI::Application {

/// Why start-up failed, as far as the trainee, or whoever looks after the device, can do something about it.
struct StartupFailure {
    enum class Cause {
        /// The settings name a feature that this program does not hold.
        UnknownFeature,
        /// The data root cannot be written as the program needs.
        Storage,
        Unexpected,
    };

    Cause Kind = Cause::Unexpected;
    /// The unknown feature's name, or the folder where the data could not be kept.
    std::string Subject;
    /// Where the settings were read from.
    std::filesystem::path SettingsFile;
    /// The error as the log has it, in English.
    std::string Detail;

    static StartupFailure Of(const std::exception& error, std::filesystem::path settingsFile,
                             const std::filesystem::path& dataRoot);
};

} // namespace ViviruZI::Application
