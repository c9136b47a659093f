#include "Player/Media/Sphere/SphereScreen.h"

#include "Core/Log.h"
#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Scene/Node.h"
#include "Player/LogCategories.h"

namespace ViviruZI::Player {

using namespace Engine;

MeshRenderer& SphereScreen::CreateSphere(Node& parent, float radius)
{
    auto material = Material::Create("ViviruZI/Sphere", RenderState::Background());
    if (!material)
        throw std::runtime_error("The shader \"ViviruZI/Sphere\" is missing.");

    Node& node = parent.CreateChild("Sphere");
    node.SetLocalScale(2 * radius);
    // The shader maps every pixel by its own direction, so the mesh only has to be round enough for depth.
    return node.Add<MeshRenderer>(Primitives::Sphere(16, 8), std::move(material));
}

SphereScreen::SphereScreen(MeshRenderer& sphere) : _sphere(sphere), _material(sphere.GetMaterial())
{
    Clear();
    SetStereoscopic(true);
}

void SphereScreen::ShowVideo(const VideoPlayer& player, const SceneMedia& media)
{
    Clear();
    Configure(media);
    if (_resolvesVideo && player.Frame())
        return Resolve(player);

    _frames = player.FrameDelivered.Subscribe([this](const VideoFrame& frame) { ShowFrame(frame); });
    if (const VideoFrame* frame = player.Frame())
        ShowFrame(*frame);
}

void SphereScreen::ShowImage(std::shared_ptr<Texture> image, const SceneMedia& media)
{
    Clear();
    Configure(media);
    image->SetWrap(_wrapsAround ? TextureWrap::Repeat : TextureWrap::Clamp, TextureWrap::Clamp);
    SetPictureSize(image->Size());
    _material->SetMainTexture(std::move(image));
}

void SphereScreen::Clear()
{
    _frames.Reset();
    _resolver.reset();
    _planes.Hide(*_material);
    _material->SetMainTexture(nullptr);
    SetPictureSize({1, 1});
}

void SphereScreen::SetStereoscopic(bool enabled)
{
    _material->SetFloat("_Stereoscopic", enabled ? 1 : 0);
}

void SphereScreen::SetVisible(bool visible)
{
    if (_sphere)
        _sphere->SetEnabled(visible);
}

void SphereScreen::Configure(const SceneMedia& media)
{
    const bool isHalf = media.Type == SceneMediaType::Video180 || media.Type == SceneMediaType::Image180;
    _material->SetKeyword("LAYOUT_EQUIRECT180", isHalf);
    _material->SetKeyword("STEREO_LEFT_RIGHT", media.Stereoscopic && isHalf);
    _material->SetKeyword("STEREO_TOP_BOTTOM", media.Stereoscopic && !isHalf);
    _wrapsAround = !isHalf;
    _planes.SetWrapsAround(_wrapsAround);
}

void SphereScreen::ShowFrame(const VideoFrame& frame)
{
    _planes.Show(frame, *_material);
    SetPictureSize({frame.Planes[1].Width, frame.Planes[1].Height});
}

void SphereScreen::Resolve(const VideoPlayer& player)
{
    const int width = player.Frame()->Width();
    const int height = player.Frame()->Height();
    const TextureOptions options{.WrapU = _wrapsAround ? TextureWrap::Repeat : TextureWrap::Clamp};
    _resolver.emplace(player, std::make_shared<RenderTexture>(width, height, options));
    _material->SetMainTexture(_resolver->Target());
    SetPictureSize({width, height});
    Log::Info(Logs::MediaController, "sphere resolve target {}x{} ({} MB)", width, height,
              std::int64_t{width} * height * 4 >> 20);
}

void SphereScreen::SetPictureSize(PixelSize size)
{
    _material->SetVector("_HalfTexel", 0.5f / Vec2(size));
}

} // namespace ViviruZI::Player
