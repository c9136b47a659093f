/*
 * Builds one line of text from the player's version, the device's memory, the buffer settings and
 * the open media. It is logged at info level, which the breadcrumb filter lets through, so it can
 * accompany an error that is reported later.
 */
#include "Application/ErrorReporting/VideoPlayerDiagnostics.h"

#include "Application/LogCategories.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Device/Device.h"
#include "Engine/Media/VideoPlayer.h"

namespace ViviruZI::Application::VideoPlayerDiagnostics {

std::string Describe(const Engine::VideoPlayer* player, std::string_view context, std::string_view reference)
{
    auto text = fmt::format("[VideoDiag] {} | player={} plugin.android=none | engine=nuvaro gfx=OpenGLES/3.0 ram={}MB",
                            context, Engine::VideoPlayer::Version(), Engine::Device::Current().Info().MemoryMegabytes);
    // The version and the memory need no player, so they are given even when there is none.
    if (!player)
        return text + " | player=null";

    const auto& android = player->AndroidOptions;
    // Any format other than BGRA is written as YCbCr420_OES.
    text += fmt::format(" | android.api=FFmpeg texFmt={} audio=Mixer buf={}/{}",
                        android.TextureFormat == Engine::VideoTextureFormat::BGRA ? "BGRA" : "YCbCr420_OES",
                        android.MinBufferMs, android.MaxBufferMs);
    text += " | media=" + (player->MediaPath().empty() ? "(none)" : player->MediaPath().string());
    if (!reference.empty())
        text += fmt::format(" ref={}", reference);
    // Without stream information the whole part is left out, rather than filled with zeros that
    // could pass for real values.
    if (const auto* info = player->Info()) {
        text += fmt::format(" | hasVideo={} size={}x{} fps={:.2f} dur={:.2f}s backend={}", BoolText(info->HasVideo),
                            info->Width, info->Height, info->FrameRate, info->Duration, info->Backend);
    }
    return text;
}

void LogBreadcrumb(const Engine::VideoPlayer* player, std::string_view context, std::string_view reference)
{
    // The text goes in as an argument and not as the format, because braces in a path would
    // otherwise be read as placeholders.
    Log::Info(Logs::VideoDiag, "{}", Describe(player, context, reference));
}

} // namespace ViviruZI::Application::VideoPlayerDiagnostics
