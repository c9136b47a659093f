/*
 * Feeds different exceptions to the startup failure and checks the cause, the subject and the
 * details that it derives from them.
 */
#include "Application/Bootstrap/StartupFailure.h"

#include "AppConfig/UnknownFeatureError.h"
#include "Core/Files/Files.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace ViviruZI::Application {
namespace {

TEST(StartupFailure, TellsACauseThatTheTraineeCanActOnFromOneThatTheyCannot)
{
    using Cause = StartupFailure::Cause;
    const AppConfig::UnknownFeatureError unknown("Teleport");
    const FileError unwritable(ENOTDIR, "create the folder", "/data/Cache/Images");
    const std::filesystem::filesystem_error filesystem("mkdir", std::make_error_code(std::errc::read_only_file_system));
    const std::runtime_error other("The key store is locked");
    // Pointers to the base class keep each exception's real type, which copies would slice away.
    // Of receives a plain std::exception reference and has to tell the types apart itself.
    const struct {
        const std::exception* Error;
        Cause Kind;
        std::string Subject;
    } cases[] = {
        {&unknown, Cause::UnknownFeature, "Teleport"},
        {&unwritable, Cause::Storage, "/data"},
        {&filesystem, Cause::Storage, "/data"},
        {&other, Cause::Unexpected, ""},
    };
    for (const auto& [error, kind, subject] : cases) {
        const auto failure = StartupFailure::Of(*error, "/etc/player/settings.json", "/data");
        EXPECT_EQ(failure.Kind, kind) << error->what();
        // For storage the subject is the data folder that was passed in, not the path inside the
        // exception: the error about "/data/Cache/Images" still names "/data". An unexpected error
        // has no subject.
        EXPECT_EQ(failure.Subject, subject) << error->what();
        EXPECT_EQ(failure.SettingsFile, "/etc/player/settings.json");
        EXPECT_EQ(failure.Detail, error->what());
    }
    EXPECT_EQ(unknown.what(), std::string("The settings ask for an unknown feature, 'Teleport'"));
}

} // namespace
} // namespace ViviruZI::Application
