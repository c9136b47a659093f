// Changes scene 200 times, through 360-degree and flat videos and pictures with elements on each, and compares the
// resident memory at the 20th change with that at the 200th. It fails when that has grown by 5 % or more.

#include "AssetCheck.h"
#include "Engine/Support/TestMedia.h"
#include "Player/Support/Authoring.h"
#include "Player/Support/TestRun.h"

#include <fstream>
#include <unistd.h>

using namespace ViviruZI;
using namespace ViviruZI::Testing;
using namespace ViviruZI::Testing::Authoring;

namespace {

// Must stay a multiple of the five scenes in Round, as must Changes: after 20 and after 200
// changes the run is back in the scene it started from.
constexpr int WarmChanges = 20;
constexpr int Changes = 200;
constexpr double AllowedGrowth = 0.05;

// The first two fields of statm count pages, total and resident, so 25,600 resident pages of 4,096
// bytes give 100 MiB. If the file cannot be read, the result is 0.
double ResidentMebibytes()
{
    double size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

PlaybackScene Furnished(const std::string& id, const std::string& next)
{
    // Only the first button leads on to another scene, and main selects it by its label "next" in
    // every scene.
    auto question =
        AGroup({ATooltip("What now?"), AButton("next", To(next)), AButton("Stay a little longer")}, {-10, 0});
    question.Layout = LayoutType::MultipleChoice;
    return AScene(id, {question, AGroup({ATooltip("A picture", FlatMediaData{"1"}), AHotspot("spot")}, {-30, -10}),
                       AGroup({ATimer("timer", 60), ASound("1", AudioInteraction::Autoplay)})});
}

PlaybackScenario Round(TestRun& run)
{
    // The trailing space in source lets either set of options follow: a three-second clip with a
    // tone, or a single frame.
    const auto make = [&](const char* size, bool moves) {
        const auto source = fmt::format("-f lavfi -i testsrc2=s={}:r=30 ", size);
        return run.CopyMedia(moves
                                 ? MakeMedia(source + "-f lavfi -i sine -t 3 -pix_fmt yuv420p -preset veryfast", "mp4")
                                 : MakeMedia(source + "-frames:v 1", "jpg"));
    };
    // Furnished refers to its picture and its sound as "1", the number in these two file names.
    run.CopyMedia(MakeMedia("-f lavfi -i testsrc2=s=1280x720 -frames:v 1", "jpg"), "flat-image1.jpg");
    run.CopyMedia(ToneFile(3), "flat-audio1.mp3");
    // The last scene leads back to "0", so 200 changes go round 40 times.
    return AScenario({OnSphere(Furnished("0", "1"), make("3840x1920", true)),
                      OnSphere(Furnished("1", "2"), make("2880x1440", true)),
                      OnSphere(Furnished("2", "3"), make("4096x2048", false)),
                      OnScreen(Furnished("3", "4"), make("1920x1080", true)),
                      OnScreen(Furnished("4", "0"), make("1920x1080", false))});
}

} // namespace

int main(int, char** argv)
{
    if (!AssetsArePresent(argv[0]))
        return 2;
    TestRun run(Means::Touch, {1280, 720});
    run.Start(Round(run));

    // Both readings are taken in the same scene of the round.
    double warm = 0, latest = 0;
    for (int change = 1; change <= Changes; ++change) {
        run.Select("next");
        run.Await("next");
        run.Engine().Capture();
        latest = ResidentMebibytes();
        if (change == WarmChanges)
            warm = latest;
        if (change % WarmChanges == 0)
            fmt::print("{:>3} changes: {:.1f} MiB\n", run.Answers.size(), latest);
    }

    const double growth = latest / warm - 1;
    fmt::print("growth: {:+.1f} %\n", 100 * growth);
    // Growth from 200 to 208 MiB is 0.04 and passes; exactly 0.05 fails. The answer count must
    // match too, so a run that missed changes cannot pass on flat memory.
    return std::ssize(run.Answers) == Changes && growth < AllowedGrowth ? 0 : 1;
}
