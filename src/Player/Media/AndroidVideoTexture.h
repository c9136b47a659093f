#pragma once

#include <filesystem>
#include <string_view>

namespace ViviruZI::Engine {
class VideoPlayer;
}

/// Decides how decoded pictures reach the GPU. Android headsets take them as an external (OES) texture, which saves a
/// copy of every frame; marker files in the persistent data folder switch that off, or route the sphere through a
/// resolved copy, on a device that misbehaves.
namespace ViviruZI::Player::AndroidVideoTexture {

inline constexpr std::string_view ForceBgraMarkerFile = "oes-off.txt";
inline constexpr std::string_view EnableSphereResolveMarkerFile = "sphere-resolve-on.txt";

/// What the decisions depend on.
struct Environment {
    bool IsGles3 = true;
    bool IsVR = false;
    bool DecoderFeedsExternalTextures = false;
    std::filesystem::path MarkerFolder;

    static Environment OfThisDevice();
};

bool UseOES();
bool UseSphereResolve();

/// Forgets both decisions, so that the marker files are read again when they are next needed.
void Reevaluate();
void Reevaluate(Environment environment);

/// For a sphere that lacks its external-texture material or renderer; ours makes both in code, so nothing calls it.
void DisableOES(std::string_view reason);

/// Asks the player for the kind of texture that was decided on.
void Configure(Engine::VideoPlayer& player);

/// Limits what Android's decoder reads ahead to 3-6 s, since several players are open at once.
void CapBuffering(Engine::VideoPlayer& player);

} // namespace ViviruZI::Player::AndroidVideoTexture
