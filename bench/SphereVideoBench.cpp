// Plays a 360-degree video once on the sphere, in a 1280 x 720 window, and prints how many of its frames were drawn.
// bench/run runs it beside mpv.

#include "AssetCheck.h"
#include "Core/Async/MainLoop.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Node.h"
#include "Player/Media/Sphere/SphereScreen.h"

#include <fmt/format.h>

using namespace ViviruZI;
using namespace ViviruZI::Engine;

int main(int argc, char** argv)
{
    if (!AssetsArePresent(argv[0]))
        return 2;
    if (argc != 3) {
        fmt::print(stderr, "Usage: SphereVideoBench VIDEO SCRATCH-FOLDER\n");
        return 2;
    }

    MainLoop loop;
    Runtime runtime(loop, {.Size = PixelSize(1280, 720), .DataRoot = argv[2], .InternalRoot = argv[2]});
    VideoPlayer player;
    Player::SphereScreen screen(Player::SphereScreen::CreateSphere(Node::Create("Root"), 5));
    screen.ShowVideo(player, {});
    player.Open(argv[1], false);

    std::uint64_t lastDrawn = 0;
    int framesDrawn = 0;
    const Subscription counting = runtime.OnEndOfFrame.Subscribe([&] {
        // As in a scene, the video starts once its first frame is there.
        if (std::exchange(lastDrawn, player.FrameCount()) != player.FrameCount() && ++framesDrawn == 1)
            player.Play();
        if (player.IsFinished() || player.Error() != VideoError::None)
            runtime.Quit(player.IsFinished() ? 0 : 1);
    });

    const int status = runtime.Run();
    fmt::print("{}\n", framesDrawn);
    return status;
}
