/*
 * Makes two choices when first asked, whether the decoder feeds an external texture and whether
 * the sphere goes through a resolved copy, and keeps them in one shared `decisions`. The second
 * rests on the first, so turning OES off turns off both. `Reevaluate` empties the store, and the
 * next query works them out again from the environment and the marker files.
 */
#include "Player/Media/AndroidVideoTexture.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Device/Device.h"
#include "Engine/Media/VideoPlayer.h"
#include "Player/LogCategories.h"

#include <optional>

namespace ViviruZI::Player::AndroidVideoTexture {
namespace {

// An empty field is one not worked out yet, unlike a stored false.
struct Decisions {
    std::optional<Environment> Basis;
    std::optional<bool> UseOES;
    std::optional<bool> UseSphereResolve;
};

Decisions decisions;

const Environment& Basis()
{
    if (!decisions.Basis)
        decisions.Basis = Environment::OfThisDevice();
    return *decisions.Basis;
}

void StayOnBgra(Log::Level level, std::string_view reason)
{
    decisions.UseOES = false;
    Log::Write(level, Logs::AndroidVideoTexture, fmt::format("OES path disabled — {}. Staying on BGRA.", reason));
}

} // namespace

Environment Environment::OfThisDevice()
{
    const Engine::Device& device = Engine::Device::Current();
    return {.IsVR = Engine::IsHeadset(device.Kind()),
            .DecoderFeedsExternalTextures = Engine::VideoPlayer::CanFeedExternalTextures(),
            .MarkerFolder = device.PersistentDataPath()};
}

bool UseOES()
{
    if (!decisions.UseOES) {
        const Environment& basis = Basis();
        const auto marker = basis.MarkerFolder / ForceBgraMarkerFile;
        const bool forcedOff = Files::Exists(marker);
        decisions.UseOES = basis.IsGles3 && basis.IsVR && !forcedOff;
        Log::Info(Logs::AndroidVideoTexture, "texture path = {} (gles3={}, vr={}, forcedOff={}) marker={}",
                  *decisions.UseOES ? "OES" : "BGRA", BoolText(basis.IsGles3), BoolText(basis.IsVR),
                  BoolText(forcedOff), marker.string());
        // The path is logged before this test, so a headset whose decoder cannot feed external
        // textures logs OES first and BGRA right after.
        if (*decisions.UseOES && !basis.DecoderFeedsExternalTextures)
            StayOnBgra(Log::Level::Info, "this decoder cannot feed an external texture");
    }
    return *decisions.UseOES;
}

bool UseSphereResolve()
{
    // Asked on each call, ahead of the stored answer, so a later `DisableOES` still overrules a
    // sphere choice of true.
    if (!UseOES())
        return false;
    if (!decisions.UseSphereResolve) {
        const auto marker = Basis().MarkerFolder / EnableSphereResolveMarkerFile;
        const bool forcedOn = Files::Exists(marker);
        decisions.UseSphereResolve = forcedOn;
        Log::Info(Logs::AndroidVideoTexture, "sphere path = {} (forcedOn={}) marker={}",
                  forcedOn ? "OES + resolve" : "OES direct", BoolText(forcedOn), marker.string());
    }
    return *decisions.UseSphereResolve;
}

void Reevaluate()
{
    decisions = {};
}

void Reevaluate(Environment environment)
{
    decisions = {.Basis = std::move(environment)};
}

void DisableOES(std::string_view reason)
{
    // An undecided path counts as on: the refusal is stored, and `UseOES` then skips the marker
    // file until `Reevaluate`. Once the path is off, further calls neither change nor log
    // anything.
    if (decisions.UseOES.value_or(true))
        StayOnBgra(Log::Level::Error, reason);
}

void Configure(Engine::VideoPlayer& player)
{
    if (UseOES())
        player.AndroidOptions.TextureFormat = Engine::VideoTextureFormat::YCbCr420_OES;
}

void CapBuffering(Engine::VideoPlayer& player)
{
    Engine::AndroidVideoOptions& options = player.AndroidOptions;
    options.MinBufferMs = 3000;
    options.MaxBufferMs = 6000;
    options.BufferForPlaybackMs = 1000;
    options.BufferForPlaybackAfterStallMs = 2000;
}

} // namespace ViviruZI::Player::AndroidVideoTexture
