/*
 * Answers questions about a scene from its authored elements, projection and background.
 */
#include "Data/Lookup/SceneExtensions.h"

#include <algorithm>

#include "Core/Text/Strings.h"
#include "Data/Lookup/NuvaroConstants.h"

namespace ViviruZI::inline Data::inline SceneExtensions {

bool HasAutomaticTransition(const SceneData& scene)
{
    // One transition element anywhere in the scene is enough.
    return std::ranges::find(scene.Elements, ElementKind::Transition, &ElementData::Kind) != scene.Elements.end();
}

SceneProjection GetProjection(const SceneData& scene)
{
    // Any other text, also an empty one, means a sphere.
    return EqualsIgnoreCase(scene.Projection, "FLAT") ? SceneProjection::Flat : SceneProjection::Sphere;
}

bool HasUsableFlatBackground(const SceneData& scene)
{
    // Case is ignored here, unlike in `IsAudio`, so "audio" is ruled out too. A background without
    // a kind passes.
    return GetProjection(scene) == SceneProjection::Flat && scene.FlatBackground &&
           !scene.FlatBackground->Variants.empty() &&
           !EqualsIgnoreCase(scene.FlatBackground->Kind, NuvaroConstants::FlatAttachmentAudio);
}

} // namespace ViviruZI::inline Data::inline SceneExtensions
