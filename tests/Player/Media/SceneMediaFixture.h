#pragma once

#include "Core/Files/Files.h"
#include "Core/Support/LogCapture.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestMedia.h"
#include "Engine/Support/TestRuntime.h"
#include "Player/Media/AndroidVideoTexture.h"

namespace ViviruZI::Testing {

/// A small screen, a media folder to fill, and a note of what the controller under test reports.
class SceneMediaFixture : public testing::Test {
protected:
    explicit SceneMediaFixture(Engine::DeviceType device = Engine::DeviceType::AndroidTablet)
        : engine(device, Engine::PixelSize(320, 180))
    {
        Player::AndroidVideoTexture::Reevaluate();
    }

    /// Puts a file in the media folder and gives its path as the playback model would.
    std::string Add(const std::string& name, std::string_view content)
    {
        folder.Write(name, content);
        return "Media/" + name;
    }
    std::string Add(const std::filesystem::path& file) { return Add(file.filename().string(), Files::ReadAll(file)); }
    std::string Add(const std::string& name, const Engine::Image& image) { return Add(name, image.EncodePng()); }

    /// Turns the flat camera: degrees to the right and degrees up.
    static void Look(float yaw, float pitch)
    {
        Engine::Camera::Main()->GetNode().SetLocalRotation(Engine::Euler(-pitch, yaw));
    }

    std::function<void()> Note(std::string text)
    {
        return [this, text] { notes.push_back(text); };
    }
    void RunUntilNoted(const std::string& text)
    {
        engine.RunUntil([&] { return std::ranges::count(notes, text) > 0; }, 20s);
    }

    static inline const auto Red = IsColor(255, 0, 0, 4);
    static inline const auto Green = IsColor(0, 255, 0, 4);
    static inline const auto Blue = IsColor(0, 0, 255, 4);
    static inline const auto White = IsColor(255, 255, 255, 4);
    static inline const auto Black = IsColor(0, 0, 0, 0);

    /// Red and green above, blue and white below.
    static Engine::Image Quadrants()
    {
        constexpr Engine::Color32 Colors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        Engine::Image image(256, 128);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                image.At(x, y) = Colors[y / 64 * 2 + x / 128];
        return image;
    }

    /// The same as a video of one second.
    static std::filesystem::path QuadrantsClip()
    {
        return MakeMedia("-f lavfi -i 'color=red:s=256x128:d=1,drawbox=128:0:128:64:lime:fill,"
                         "drawbox=0:64:128:64:blue:fill,drawbox=128:64:128:64:white:fill' -crf 1",
                         "mp4");
    }

    TestRuntime engine;
    LogCapture log;
    TempDirectory folder;
    Engine::Node& root = Engine::Node::Create("Root");
    std::vector<std::string> notes;
};

} // namespace ViviruZI::Testing
