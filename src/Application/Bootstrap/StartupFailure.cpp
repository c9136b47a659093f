/*
 * Turns the exception that ended start-up into a cause and a subject that can be shown to the
 * user.
 */
#include "Application/Bootstrap/StartupFailure.h"

#include "AppConfig/UnknownFeatureError.h"
#include "Core/Files/Files.h"

namespace ViviruZI::Application {

StartupFailure StartupFailure::Of(const std::exception& error, std::filesystem::path settingsFile,
                                  const std::filesystem::path& dataRoot)
{
    StartupFailure failure{.SettingsFile = std::move(settingsFile), .Detail = error.what()};
    // The dynamic type decides. An error that matches neither branch keeps the default cause,
    // Unexpected, and an empty Subject; its text is still in Detail.
    if (const auto* unknown = dynamic_cast<const AppConfig::UnknownFeatureError*>(&error)) {
        failure.Kind = Cause::UnknownFeature;
        failure.Subject = unknown->Feature();
    } else if (dynamic_cast<const FileError*>(&error) ||
               dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        // The subject is the data root, not the file that the error was about.
        failure.Kind = Cause::Storage;
        failure.Subject = dataRoot.string();
    }
    return failure;
}

} // namespace ViviruZI::Application
