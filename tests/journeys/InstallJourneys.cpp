#include "journeys/Journey.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Text/Strings.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Media/Decoding/FfmpegLibraries.h"
#include "Engine/Support/TestMedia.h"

#include <fmt/format.h>
#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

using ::testing::HasSubstr;

const std::string Notice = "Part of the player is missing, so the video or picture of this scene cannot be shown. You "
                           "can carry on with the scenario. To fix it, reinstall the app or ask your administrator.";

/// A JPEG of one colour, such as "0x2878c8", and size, such as "256x128".
std::string Jpeg(std::string_view colour, std::string_view size)
{
    return Files::ReadAll(MakeMedia(fmt::format("-f lavfi -i color=c={}:s={} -frames:v 1", colour, size), "jpg"));
}

/// Two seconds of H.264 in one colour.
std::string Mp4(std::string_view colour)
{
    return Files::ReadAll(
        MakeMedia(fmt::format("-f lavfi -i color=c={}:s=256x128:d=2 -pix_fmt yuv420p -c:v libx264", colour), "mp4"));
}

/// "Dock": a picture that only the codecs decode, with a tooltip and an image hotspot whose pictures only they decode
/// too, and whose answer leads to a video with the "Finish" button.
void WriteDock(const TempDirectory& content)
{
    const auto scene = [](const char* id, const char* kind, const char* url, const std::string& elements) {
        return fmt::format(R"({{"id": "{0}", "name": "{0}", "video": {{"id": "{0}",
            "qualities": [{{"quality": "LOW", "kind": "{1}", "url": "{2}"}}]}}, "elements": [{3}]}})",
                           id, kind, url, elements);
    };
    const std::string choice = R"({{"id": "{0}", "kind": "{1}", "label": "{2}", "showLabel": true,
        "groupKind": "MPC", "groupUuid": "q", "points": {3}, "linkToId": "clip", "anchorX": -10, "anchorY": 0}})";
    const std::string sign = R"({"id": "sign", "kind": "IMAGE", "duration": "0", "url": "sign.jpg",
        "variants": [{"kind": "NORMAL", "width": 64, "height": 64, "url": "sign.jpg"}]})";
    const std::string pictures =
        fmt::format(R"({{"id": "forklifts", "kind": "TOOLTIP", "label": "Mind the forklifts", "showLabel": true,
            "anchorX": 25, "anchorY": 10, "flatAttachment": {0}}},
        {{"id": "crate", "kind": "HOTSPOT", "hotspotShape": "IMAGE", "hotspotWidth": 9, "hotspotHeight": 9,
            "anchorX": -30, "anchorY": 5, "linkToId": "clip", "flatAttachment": {0}}})",
                    sign);
    const std::string question = fmt::format(fmt::runtime(choice), "which", "QUESTION", "Which way?", 0) + "," +
                                 fmt::format(fmt::runtime(choice), "left", "ANSWER", "Left", 10) + "," + pictures;
    const std::string finish = R"({"id": "finish", "kind": "BUTTON", "label": "Finish", "showLabel": true,
        "linkToEnding": true, "anchorX": 0, "anchorY": -15})";
    content.Write("Dock/scenario.json",
                  fmt::format(R"({{"id": "401", "draftId": "4", "name": "Dock", "imageUrl": "dock.png",
        "directlyAccessible": true, "startSceneId": "question",
        "scoringSystem": {{"kind": "ADD", "endingSettings": [{{"points": 0, "stars": 1, "description": "Try again."}},
                                                          {{"points": 10, "stars": 3, "description": "Well done."}}]}},
        "scenes": [{}, {}]}})",
                              scene("question", "IMAGE_360", "dock.jpg", question),
                              scene("clip", "VIDEO_360", "dock.mp4", finish)));
    content.Write("Dock/dock.png", Engine::Image(256, 128, {40, 200, 120, 255}).EncodePng());
    content.Write("Dock/dock.jpg", Jpeg("0x2878c8", "256x128"));
    content.Write("Dock/sign.jpg", Jpeg("0xe8c020", "64x64"));
    content.Write("Dock/dock.mp4", Mp4("0xc87828"));
}

/// "Shelf": a flat scene with a media panel that opens by itself on a picture slide and a video slide, and a "Finish"
/// button. The scene's picture, the slide's and the video's thumbnail are all pictures that only the codecs decode.
void WriteShelf(const TempDirectory& content)
{
    const auto member = [](std::string_view element) {
        return fmt::format(R"({{"groupKind": "MEDIAPANEL", "groupUuid": "m", "anchorX": 20, "anchorY": 0, {}}})",
                           element);
    };
    const std::string elements = fmt::format(
        R"({}, {}, {}, {{"id": "finish", "kind": "BUTTON", "label": "Finish", "showLabel": true, "linkToEnding": true,
            "anchorX": -20, "anchorY": 0}})",
        member(R"("id": "sheet", "kind": "INFORMATION", "label": "Safety sheet", "showLabel": true,
            "labelIconCode": "f279", "openOnFadeIn": true)"),
        member(R"("id": "sign", "kind": "SLIDE", "label": "The sign", "number": 1, "flatAttachment": {"id": "sign",
            "kind": "IMAGE", "duration": "0", "url": "sign.jpg",
            "variants": [{"kind": "NORMAL", "width": 64, "height": 64, "url": "sign.jpg"}]})"),
        member(R"("id": "forklift", "kind": "SLIDE", "label": "The forklift", "number": 2, "flatAttachment": {
            "id": "forklift", "kind": "VIDEO", "duration": "2", "url": "forklift.mp4",
            "variants": [{"kind": "NORMAL", "width": 256, "height": 128, "url": "forklift.mp4"},
                         {"kind": "THUMBNAIL", "width": 64, "height": 64, "url": "sign.jpg"}]})"));
    content.Write("Shelf/scenario.json", fmt::format(R"({{"id": "402", "draftId": "5", "name": "Shelf",
        "imageUrl": "shelf.png", "directlyAccessible": true, "startSceneId": "shelf",
        "scoringSystem": {{"kind": "ADD", "endingSettings": [{{"points": 0, "stars": 1, "description": "Done."}}]}},
        "scenes": [{{"id": "shelf", "name": "shelf", "projection": "FLAT", "flatBackground": {{"id": "shelf",
            "kind": "IMAGE", "duration": "0", "url": "shelf.jpg",
            "variants": [{{"kind": "NORMAL", "width": 256, "height": 128, "url": "shelf.jpg"}},
                         {{"kind": "WIDE", "width": 256, "height": 128, "url": "shelf.jpg"}}]}},
            "elements": [{}]}}]}})",
                                                     elements));
    content.Write("Shelf/shelf.png", Engine::Image(256, 128, {120, 90, 40, 255}).EncodePng());
    content.Write("Shelf/shelf.jpg", Jpeg("0x785a28", "256x128"));
    content.Write("Shelf/sign.jpg", Jpeg("0xe8c020", "64x64"));
    content.Write("Shelf/forklift.mp4", Mp4("0xc87828"));
}

/// How a media library is spoilt: covered by an empty file, as a broken package would leave it, or by another
/// library, which loads but has none of its functions, as a stub or a wrong file under its name would be.
struct SpoiltLibrary {
    const LazyLibrary* Library;
    bool Loads = false;

    /// The words in which the player says why it cannot use the library.
    std::string Reason() const { return Loads ? "has no" : "cannot be opened"; }
};

/// An installation that lacks one of the media libraries. The player runs in a mount namespace of its own, in which
/// another file covers the library's.
class MissingMediaLibrary : public Journey, public ::testing::WithParamInterface<SpoiltLibrary> {
protected:
    MissingMediaLibrary()
        : Journey([](const TempDirectory& content) {
              WriteDock(content);
              WriteShelf(content);
          })
    {
    }

    void StartWithout(const SpoiltLibrary& spoilt)
    {
        StartCovering(spoilt.Library->File, spoilt.Loads ? LoadedPath("libz.so.1") : "/dev/null");
    }
};

TEST_P(MissingMediaLibrary, ThePictureOrVideoThatNeedsItTellsTheTraineeAndTheRunEnds)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "hiding a library takes a mount namespace, which only root may make";
    const LazyLibrary& library = *GetParam().Library;
    const std::string reason = GetParam().Reason();
    ExpectErrorsAbout("Could not decode image");
    ExpectErrorsAbout("The scene's media cannot be shown on this installation");
    ExpectErrorsAbout("The video player reported an error");
    StartWithout(GetParam());
    SignIn();
    OpenScenario("Dock");
    Download();
    // Pictures need no container library, so without that one only the video fails.
    const bool pictureFails = &library != &Engine::Detail::AvFormat;
    // The tooltip and the hotspot are drawn without their picture, which each says once.
    Do("click text=Start scenario\n wait text=Which way?");
    Do("wait text=Mind the forklifts\n wait .player-hotspot--image");
    if (pictureFails)
        Do("wait text=" + Notice);
    Do("click text=Left\n wait text=" + Notice + "\n click text=Finish\n wait #score-close");
    const std::string log = _player->Log();
    EXPECT_THAT(log, HasSubstr(fmt::format("The media library {} {}", library.File, reason)));
    EXPECT_EQ(log.find("Could not decode image") != std::string::npos, pictureFails);
    // Without libavutil it is the codecs that cannot be opened, for want of it.
    for (const char* warning :
         {"[TooltipRenderer] Failed to load image ", "[HotspotRenderer] could not load image hotspot picture "}) {
        const auto count = std::ranges::count_if(Split(log, '\n'), [&](std::string_view line) {
            return line.find(warning) != line.npos && line.find(reason) != line.npos &&
                   line.find(library.File) != line.npos;
        });
        EXPECT_EQ(count, pictureFails ? 1 : 0) << warning;
    }
    EXPECT_THAT(log, HasSubstr("The video player reported an error"));
    LeaveRun();
    Quit();
}

TEST_P(MissingMediaLibrary, AFlatSceneAndItsSlidesGoOnWithoutThePicturesThatNeedIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "hiding a library takes a mount namespace, which only root may make";
    const LazyLibrary& library = *GetParam().Library;
    ExpectErrorsAbout("The video player reported an error");
    StartWithout(GetParam());
    SignIn();
    OpenScenario("Shelf");
    Download();
    Do(R"(click text=Start scenario
          wait text=The sign
          click #media-next
          wait text=The forklift
          click #media-close
          click text=Finish
          wait #score-close)");
    // The background and the picture slide say why they have no picture; the video slide's thumbnail is missed
    // silently.
    const auto lines = Split(_player->Log(), '\n');
    for (const char* warning :
         {"[FlatBackgroundRenderer] Could not decode image: ", "[MediaPanel] Failed to load image: "}) {
        const auto count = std::ranges::count_if(lines, [&](std::string_view line) {
            return line.find(warning) != line.npos && line.find(GetParam().Reason()) != line.npos &&
                   line.find(library.File) != line.npos;
        });
        EXPECT_EQ(count, &library != &Engine::Detail::AvFormat ? 1 : 0) << warning;
    }
    LeaveRun();
    Quit();
}

// libavformat is the one whose absence is found only once a file's options are set.
INSTANTIATE_TEST_SUITE_P(
    Journeys, MissingMediaLibrary,
    ::testing::Values(SpoiltLibrary{&Engine::Detail::AvCodec}, SpoiltLibrary{&Engine::Detail::AvUtil},
                      SpoiltLibrary{&Engine::Detail::AvFormat}, SpoiltLibrary{&Engine::Detail::AvCodec, true},
                      SpoiltLibrary{&Engine::Detail::AvFormat, true}),
    [](const auto& info) {
        const std::string_view file = info.param.Library->File;
        return std::string(file.substr(3, file.find('.') - 3)) + (info.param.Loads ? "Unusable" : "");
    });

} // namespace
} // namespace ViviruZI::Testing
