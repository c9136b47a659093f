/*
 * Sets the main camera's skybox and builds a floor node, which the caller can show or hide. The
 * main camera must already exist.
 */
#include "Application/Presentation/Shell/VR/VRSurroundings.h"

#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"

namespace ViviruZI::Application {

using namespace Engine;

Node& BuildVRSurroundings()
{
    constexpr float FloorDiameter = 16;
    Camera::Main()->SetSkybox(Material::Create("EveningSky", RenderState::Background()));
    Camera::Main()->SetClearMode(CameraClear::Skybox);

    auto& floor = Node::Create("VR Environment");
    // The quad is tipped a quarter turn to lie flat, then enlarged by the floor's diameter.
    floor.SetLocalRotation(Euler(90, 0));
    floor.SetLocalScale(FloorDiameter);
    floor.Add<MeshRenderer>(Primitives::Quad(),
                            Material::Create("FloorRings", RenderState::Transparent(RenderQueues::Geometry)));
    return floor;
}

} // namespace ViviruZI::Application
