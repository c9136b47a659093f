/*
 * Provokes failures to open a media library and to find a function, and checks their texts. The
 * first failure is remembered for the whole process, so the order of the checks matters.
 */
#include "Engine/Media/Decoding/FfmpegLibraries.h"

#include "Engine/Media/Decoding/DecodingError.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace ViviruZI::Engine {
namespace {

TEST(FfmpegLibraries, AMissingLibraryOrFunctionIsADecodingErrorThatNamesItAndMakesTheLibrariesUnusable)
{
    // Must come before the failures below, which would fill this in for good. It also requires the
    // libraries to be installed.
    EXPECT_EQ(MissingMediaLibrary(), std::nullopt);
    const auto errorOf = [](auto open) -> std::string {
        try {
            open();
        } catch (const DecodingError& error) {
            return error.what();
        }
        return "no error";
    };
    for (const LazyLibrary* library :
         {&Detail::AvUtil, &Detail::AvCodec, &Detail::AvFormat, &Detail::SwScale, &Detail::SwResample}) {
        SCOPED_TRACE(library->File);
        // A copy is renamed, so the shared description keeps its real file name for the lookup
        // further down.
        LazyLibrary missing = *library;
        const std::string file = fmt::format("{}-missing", library->File);
        // File is a bare pointer, so the string has to outlive the copy that points into it.
        missing.File = file.c_str();
        EXPECT_THAT(errorOf([&] { OpenLibrary(missing); }),
                    testing::StartsWith(fmt::format("The media library {} cannot be opened: ", file)));
        EXPECT_EQ(errorOf([&] { FindFunction(*library, OpenLibrary(*library), "av_no_such_call"); }),
                  fmt::format("The media library {} has no av_no_such_call", library->File));
    }
    // From then on the installation is known to lack what the first failure named.
    EXPECT_THAT(MissingMediaLibrary(), testing::Optional(testing::StartsWith(fmt::format(
                                           "The media library {}-missing cannot be opened: ", Detail::AvUtil.File))));
}

} // namespace
} // namespace ViviruZI::Engine
