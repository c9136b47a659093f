#include "Engine/Graphics/Rendering/SceneRenderer.h"

#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Drawable.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Scene/Guarded.h"
#include "Engine/Scene/Scene.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <optional>
#include <tuple>

namespace ViviruZI::Engine {

namespace {

enum class Pass { Opaque, Transparent, Overlay, Screen };

Pass PassOf(const Drawable& drawable)
{
    if (drawable.IsScreenSpace())
        return Pass::Screen;
    if (drawable.RenderQueue() >= RenderQueues::Overlay)
        return Pass::Overlay;
    return drawable.RenderQueue() > RenderQueues::LastOpaque ? Pass::Transparent : Pass::Opaque;
}

struct DrawItem {
    std::tuple<Pass, int, int, long, unsigned long> Order;
    Drawable* Target;
};

/// Both eyes sort from the head, so that they agree on what is in front.
std::vector<DrawItem> SortedDrawables(const Scene& scene, const Camera* camera)
{
    std::vector<DrawItem> items;
    for (Drawable* drawable : scene.FindAll<Drawable>()) {
        const Pass pass = PassOf(*drawable);
        if (!drawable->IsActiveAndEnabled() || (!camera && pass != Pass::Screen))
            continue;
        // In whole centimetres: panels on one sphere around the viewer must not trade places by rounding.
        long nearness = 0;
        if (pass == Pass::Transparent || pass == Pass::Overlay)
            nearness = -std::lround(glm::distance(drawable->SortPosition(), camera->GetNode().Position()) * 100);
        items.push_back(
            {{pass, drawable->SortingOrder(), drawable->RenderQueue(), nearness, drawable->CreationOrder()}, drawable});
    }
    std::ranges::sort(items, {}, &DrawItem::Order);
    return items;
}

/// Starts the picture from `background`, or, without one, from colours that are to be drawn over everywhere.
void Clear(const RenderView& view, std::optional<Color> background)
{
    glBindFramebuffer(GL_FRAMEBUFFER, view.Framebuffer);
    glViewport(0, 0, view.Size.x, view.Size.y);
    glFrontFace(GL_CW);
    RenderState().Apply(view.HasDepth);
    if (!background) {
        // Filling a picture that will be covered costs a software renderer much, and telling a tiled GPU that the old
        // colours do not matter saves it reading them in.
        const GLenum colour = view.Framebuffer == 0 ? GL_COLOR : GL_COLOR_ATTACHMENT0;
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
    } else {
        glClearColor(background->R, background->G, background->B, background->A);
    }
    glStencilMask(0xFF);
    // Depth and stencil share their memory, and clearing both is far cheaper than clearing one.
    const GLbitfield depth = view.HasDepth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0;
    if (const GLbitfield buffers = (background ? GL_COLOR_BUFFER_BIT : 0) | depth)
        glClear(buffers);
}

void DrawSkybox(const RenderView& view, const Material& material)
{
    static const auto sphere = Primitives::Sphere(32, 16);
    RenderState::Background().Apply(false);
    const ShaderProgram& program = material.Bind();
    program.Set("_ObjectToWorld", Compose(view.EyePosition, NoRotation, Vec3(100)));
    program.Set("_ViewProjection", view.ViewProjection);
    program.Set("_EyePosition", view.EyePosition);
    program.Set("_EyeIndex", view.EyeIndex);
    sphere->Draw();
}

void Render(const Scene& scene, const EyeTarget& target, const Pose& worldPose)
{
    const Camera* camera = Camera::Main();
    const auto items = SortedDrawables(scene, camera);

    RenderView view;
    view.View = Inverse(Compose(worldPose.Position, worldPose.Rotation));
    view.Projection = target.Frustum.Projection();
    view.ViewProjection = view.Projection * view.View;
    view.EyePosition = worldPose.Position;
    view.EyeIndex = target.EyeIndex;
    view.Framebuffer = target.Framebuffer;
    view.Size = target.Size;
    view.HasDepth = std::ranges::any_of(items, [](const DrawItem& item) { return item.Target->WritesDepth(); });

    if (std::ranges::any_of(items, [&view](const DrawItem& item) { return item.Target->HidesBackground(view); })) {
        Clear(view, std::nullopt);
    } else {
        Clear(view, camera ? camera->BackgroundColor() : Colors::Black);
        if (camera && camera->ClearMode() == CameraClear::Skybox && camera->Skybox())
            RunGuarded("Skybox", [&] { DrawSkybox(view, *camera->Skybox()); });
    }
    for (const DrawItem& item : items)
        RunGuarded(item.Target->GetNode().Name(), [&] { item.Target->Draw(view); });
}

} // namespace

void RenderToScreen(const Scene& scene, unsigned framebuffer, PixelSize size)
{
    EyeTarget target{.Framebuffer = framebuffer, .Size = size};
    Pose pose;
    if (const Camera* camera = Camera::Main()) {
        target.Frustum = EyeFrustum::Symmetric(camera->FieldOfView(), size);
        pose = {camera->GetNode().Position(), camera->GetNode().Rotation()};
    }
    Render(scene, target, pose);
}

void RenderToEye(const Scene& scene, const EyeTarget& eye)
{
    Pose pose = eye.EyePose;
    if (const Node* space = Camera::Main() ? Camera::Main()->GetNode().Parent() : nullptr)
        pose = {space->TransformPoint(pose.Position), space->Rotation() * pose.Rotation};
    Render(scene, eye, pose);
}

} // namespace ViviruZI::Engine
