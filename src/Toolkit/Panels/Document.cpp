/*
 * Places a panel on the screen or in the world and feeds it its size, its resolution and its
 * moment to draw. A screen document takes size and scale from the display in FitPanel; a world
 * document takes its size from the settings and its scale from the view, in FitResolution at
 * drawing time. PanelToWorld is the one mapping that world drawing, ray picking and ScreenRect
 * share. Awake registers with the shared UiSystem, enabling and disabling attach and detach the
 * tree, and OnDestroy takes down the tree and the buffers.
 */
#include "Toolkit/Panels/Document.h"

#include "Engine/Device/Screen.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Redraw.h"
#include "Toolkit/Events/Picker.h"
#include "Toolkit/Layout/Transform.h"
#include "Toolkit/Paint/GpuDrawList.h"
#include "Toolkit/Panels/UiSystem.h"
#include "Toolkit/Text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {

using Engine::Mat4;

Document::Document(PanelSettings settings, int sortingOrder) : _settings(settings), _panel(this)
{
    SetSortingOrder(sortingOrder);
    // The panel's constructor switches it on, so it is switched off again until OnEnable.
    _panel.SetActive(false);
}

// Defined here because the header only forward-declares GpuDrawList, which the unique_ptr must see
// in full to delete.
Document::~Document() = default;

std::vector<Document*> Document::All()
{
    auto* system = UiSystem::Find();
    return system ? system->Documents() : std::vector<Document*>();
}

Document* Document::Of(const Ref<>& element)
{
    return element && element->GetPanel() ? element->GetPanel()->GetDocument() : nullptr;
}

Mat4 Document::PanelToWorld() const
{
    const Vec2 size = Root() ? Root()->Layout().Size() : Vec2(0);
    // Applied from right to left: the panel's centre moves to the origin, then pixels become units
    // and y turns from down to up. For a 200 x 100 panel at 100 pixels per unit, the corner (0, 0)
    // goes to (-100, -50) and then to (-1, 0.5) in the node's space.
    return glm::translate(glm::scale(GetNode().LocalToWorld(), Vec3(1, -1, -1) / _settings.PixelsPerUnit),
                          Vec3(size / -2.0f, 0));
}

Vec3 Document::LocalToWorld(const Ref<>& element, Vec2 local) const
{
    return Engine::TransformPoint(PanelToWorld(), Transform::ToPanel(*element).Apply({local, 0}));
}

Ray Document::ToPanelRay(const Ray& world) const
{
    return Transform(Engine::Inverse(PanelToWorld())).ApplyToRay(world);
}

std::optional<PickHit> Document::Project(const Ref<>& element, const Ray& world) const
{
    return ProjectOnto(*element, ToPanelRay(world));
}

std::optional<PickHit> Document::Raycast(const Ray& world) const
{
    return Root() ? PickElement(*Root(), ToPanelRay(world)) : std::nullopt;
}

Vec2 Document::ScreenToPanel(Vec2 pixel) const
{
    return pixel / _panel.PixelScale();
}

std::optional<Rect> Document::ScreenRect(const Ref<>& element) const
{
    const auto* camera = Engine::Camera::Main();
    Vec2 least(INFINITY), most(-INFINITY);
    // All four corners are needed, since rotation or perspective can make any of them the
    // outermost. A single corner without a pixel, or a missing main camera, gives up the whole
    // rectangle.
    for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        const Vec2 local = corner * element->Layout().Size();
        const auto pixel = IsScreenSpace() ? element->LocalToPanel(local) * _panel.PixelScale()
                           : camera        ? camera->WorldToScreen(LocalToWorld(element, local))
                                           : std::nullopt;
        if (!pixel)
            return std::nullopt;
        least = glm::min(least, *pixel);
        most = glm::max(most, *pixel);
    }
    return Rect{least.x, least.y, most.x - least.x, most.y - least.y};
}

void Document::SetRenderQueue(int queue)
{
    Engine::SetVisibleState(_renderQueue, queue);
}

Vec3 Document::SortPosition() const
{
    // The same for all documents, so that distance does not reorder them as the head moves.
    const auto* camera = Engine::Camera::Main();
    return camera ? camera->GetNode().Position() : Vec3(0);
}

void Document::Draw(const Engine::RenderView& view)
{
    // Must come before Paint, so that a new scale is already used in this frame's triangles.
    if (!IsScreenSpace())
        FitResolution(view);
    const auto& list = _panel.Paint();
    if (!_buffers)
        _buffers = std::make_unique<GpuDrawList>();

    const Vec2 size = Vec2(view.Size) / _panel.PixelScale();
    // Takes x from 0..size.x to -1..1 and y from 0..size.y to 1..-1, and flattens z. On a view
    // 1920 pixels wide at scale 2, size.x is 960, and x = 480 lands on 0, the middle.
    const Mat4 onScreen = glm::scale(glm::translate(Mat4(1), {-1, 1, 0}), {2 / size.x, -2 / size.y, 0});
    _buffers->Draw(list, IsScreenSpace() ? onScreen : view.ViewProjection * PanelToWorld());
}

void Document::UpdatePanel()
{
    FitPanel();
    _panel.Update();
    // Only Paint clears the panel's flag and empties a full atlas, so the request is repeated each
    // time until a draw has happened.
    if (_panel.NeedsPaint() || GlyphAtlas::Shared().IsFull())
        Engine::RequestRedraw();
}

void Document::Awake()
{
    _system = UiSystem::Acquire();
    _system->Register(*this);
    // Gives the panel its size before the first UpdatePanel, for layouts that are asked for
    // earlier.
    FitPanel();
}

void Document::OnEnable()
{
    _panel.SetActive(true);
}

void Document::OnDisable()
{
    _panel.SetActive(false);
    Engine::RequestRedraw();
}

void Document::OnDestroy()
{
    if (Root())
        Root()->Destroy();
    _buffers.reset();
}

void Document::FitPanel()
{
    // The pixel scale is left alone here, as FitResolution sets it for world documents.
    if (_settings.IsWorld())
        return _panel.SetSize(_settings.WorldSize);
    const auto& screen = Engine::Screen::Current();
    // The scale has to be set before the size that is divided by it: 1920 x 1080 at scale 2 makes
    // a panel of 960 x 540.
    _panel.SetPixelScale(_settings.ScaleOn(screen.Size()));
    _panel.SetSize(Vec2(screen.Size()) / _panel.PixelScale());
}

void Document::FitResolution(const Engine::RenderView& view)
{
    const float metresPerPixel = std::abs(GetNode().WorldScale().x) / _settings.PixelsPerUnit;
    const float distance = std::max(glm::distance(view.EyePosition, GetNode().Position()), 0.1f);
    // Display pixels that one panel pixel covers at this distance. With a projection factor of 1,
    // a view 2000 pixels high, 0.01 metres per pixel and a distance of 5, that is 1000 * 0.01 / 5
    // = 2. The lower limit on the distance keeps the division finite.
    const float seen =
        std::abs(view.Projection[1][1]) * static_cast<float>(view.Size.y) / 2 * metresPerPixel / distance;
    // Written this way round so that NaN is turned away as well as zero, whose logarithm is not
    // finite. The last scale then stays.
    if (!(seen > 0))
        return;
    // In steps of a quarter of an octave, and only when well past the last, so that a moving head repaints nothing.
    const float octaves = std::clamp(std::log2(seen), -4.0f, 4.0f);
    // From scale 1, a `seen` of 1.1 is 0.14 octaves off and changes nothing, while 1.2 is 0.26 off
    // and moves the scale to 2^0.25, about 1.19.
    const bool isFarOff = std::abs(octaves - std::log2(_panel.PixelScale())) > 0.2f;
    _panel.SetPixelScale(isFarOff ? std::exp2(std::round(octaves * 4) / 4) : _panel.PixelScale(), false);
}

} // namespace ViviruZI::Toolkit
