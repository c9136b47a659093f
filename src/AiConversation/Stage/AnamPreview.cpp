/*
 * Supplies a conversation's content without a live session: a fixed dialogue and a picture to
 * stand in for the video. CreatePicture prefers a still from the device's storage and draws a test
 * card when LoadStill gives null. Apart from the dialogue table, nothing is kept between calls, so
 * each call loads or draws the picture anew.
 */
#include "AiConversation/Stage/AnamPreview.h"

#include "AiConversation/LogCategories.h"
#include "Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"

#include <cmath>
#include <filesystem>

namespace ViviruZI::AiConversation::AnamPreview {

using namespace Engine;

namespace {

std::uint8_t Byte(float value)
{
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255));
}

} // namespace

// Each pair is the speaker's role and then the words, in speaking order. The table is static, so
// the returned reference stays valid.
const std::array<std::pair<const char*, const char*>, 10>& SampleTurns()
{
    static const std::array<std::pair<const char*, const char*>, 10> turns{{
        {"persona", "Hi, thanks for seeing me. I've just been feeling like I'm carrying the whole team on my own since "
                    "the restructure."},
        {"user", "That sounds heavy."},
        {"persona", "It is. And I keep telling myself it's temporary, but it has been four months now."},
        {"user", "Four months is a long time to hold something you thought was temporary."},
        {"persona", "Yeah. I hadn't put it like that. I suppose I keep waiting for someone to notice and tell me it's "
                    "over."},
        {"user", "What would it take for you to say it out loud, rather than wait?"},
        {"persona", "Honestly? Knowing it wouldn't be read as me not coping. Everyone else seems to be managing."},
        {"user", "I don't think that's true, but I understand why it looks that way from where you're sitting."},
        {"persona", "It does. And I've stopped asking, which probably makes it worse."},
        {"user", "Let's start there. What's the one thing you'd hand over this week if you could?"},
    }};
    return turns;
}

std::shared_ptr<Texture> LoadStill()
{
    try {
        // The path starts from the folder above the persistent data folder, not from that folder
        // itself.
        const auto path = Device::Current().PersistentDataPath().parent_path() / StillRelativePath;
        if (!std::filesystem::exists(path))
            return nullptr;
        const auto image = Image::Load(path);
        if (!image)
            return nullptr;
        Log::Info(Logs::AnamPreview, "still {}x{} from {}", image->Width(), image->Height(), StillRelativePath);
        return Texture::FromImage(*image);
    } catch (const std::exception& error) {
        // A still is optional: file system and decoding exceptions end here as null, just like a
        // missing file, so the caller needs only one check.
        Log::Warning(Logs::AnamPreview, "no still: {}", error.what());
        return nullptr;
    }
}

std::shared_ptr<Texture> CreateTestCard()
{
    Image image(Width, Height);
    for (int row = 0; row < Height; ++row) {
        // The image's first row is its top; v is 0 at the bottom.
        const float v = static_cast<float>(Height - 1 - row) / (Height - 1);
        for (int column = 0; column < Width; ++column) {
            const float u = static_cast<float>(column) / (Width - 1);
            // The tenth of the width that the pixel is in, and how far across it: u = 0.35 gives k
            // = 3 and tenth = 0.5. The clamp keeps u = 1 in the last tenth.
            const int k = std::clamp(static_cast<int>(10 * u), 0, 9);
            const float tenth = 10 * u - static_cast<float>(k);
            float r = 0.1f + 0.85f * u;
            float g = 0.35f - 0.2f * u + 0.25f * v;
            float b = 0.75f - 0.55f * u;
            if (v > 0.5f && tenth < 0.012f)
                r = g = b = 1;
            if (v > 0.06f && v < 0.14f) {
                // Each tenth has one dash more than its index, so the fourth tenth (k = 3) has
                // four. Counting them tells which part of the picture is seen, and in a mirrored
                // copy the count falls from left to right.
                const float dashes = tenth * static_cast<float>(k + 1);
                if (dashes - std::floor(dashes) < 0.45f)
                    r = g = b = 0;
            }
            // This patch fills the upper half of the tenth that the stage copies into its edge
            // strip, so its orange tint and green bar return in the side band.
            if (v > 0.5f && u > 0.9f) {
                if (std::abs(v - 0.75f) < 0.02f) {
                    r = 0.05f, g = 1, b = 0.35f;
                } else {
                    r += (1 - r) * 0.35f, g += (0.55f - g) * 0.35f, b += (0.1f - b) * 0.35f;
                }
            }
            // Drawn last, so the centre cross covers the gradient and also the white line at the
            // start of the sixth tenth.
            if (std::abs(u - 0.5f) < 0.002f || std::abs(v - 0.5f) < 0.003f)
                r = 1, g = 0.2f, b = 0.2f;
            image.At(column, row) = {Byte(r), Byte(g), Byte(b), 255};
        }
    }
    return Texture::FromImage(image);
}

std::shared_ptr<Texture> CreatePicture()
{
    auto still = LoadStill();
    return still ? still : CreateTestCard();
}

} // namespace ViviruZI::AiConversation::AnamPreview
